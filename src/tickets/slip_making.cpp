/*
 * Builds slips in memory as a SlipDraft and writes them to disk in a separate step. A draft that
 * cannot become a slip carries a refusal, which makes it test false, and WriteSlip turns that into
 * a failure. An own-pick draft may already hold an empty file on disk, so one that is not written
 * needs ReleaseSlipName.
 */
#include "tickets/slip_making.h"

#include "tickets/condition_match.h"

namespace hd {

SlipDraft CompleteSlipDraft(const std::filesystem::path& appDir, const SlipHeader& header,
                            std::string_view formName, std::string_view itemText,
                            NumberMask reference) {
    SlipDraft draft;
    draft.name = CompleteSlipName(header.period, formName, itemText);
    SlipFileName file = SlipFileOf(appDir, draft.name);
    if (!file) {
        draft.refusal = std::move(file.refusal);
        return draft;
    }
    draft.path = std::move(file.path);
    const std::vector<std::uint16_t> combinations =
        Condition(formName, itemText, reference).Satisfying();
    // One bet per combination, so the count matches the lines handed to the text.
    draft.bets = static_cast<std::int64_t>(combinations.size());
    draft.text = CompleteSlipText(header, formName, itemText, combinations);
    return draft;
}

SlipDraft OwnPickSlipDraft(const std::filesystem::path& appDir, const SlipHeader& header,
                           const OwnPick& pick) {
    SlipDraft draft;
    draft.refusal = OwnPickRefusal(pick);
    // Refused before a name is reserved, so a pick that makes nothing leaves no empty file behind.
    if (draft.refusal) return draft;
    ReservedSlipName reserved =
        ReserveSlipName(appDir, [&header](int n) { return OwnPickSlipName(header.period, n); });
    draft.name = std::move(reserved.name);
    draft.reserved = reserved.reserved;
    SlipFileName file = SlipFileOf(appDir, draft.name);
    if (!file) {
        draft.refusal = std::move(file.refusal);
        return draft;
    }
    draft.path = std::move(file.path);
    draft.bets = pick.Bets();
    draft.text =
        OwnPickSlipText(header, pick.BankerText(), pick.DragText(), draft.bets, OwnPickLines(pick));
    return draft;
}

void ReleaseSlipName(const SlipDraft& draft) {
    if (!draft.reserved) return;
    // The error_code overload keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(draft.path, ignored);
}

WriteResult WriteSlip(const SlipDraft& draft) {
    if (!draft) return WriteResult::Failure(draft.refusal->reason);
    std::error_code ignored;
    std::filesystem::create_directories(draft.path.parent_path(), ignored);
    WriteResult written = WriteTextFile(draft.path, draft.text);
    // Only a reserved name is removed; a complete slip's path is left alone.
    if (!written) ReleaseSlipName(draft);
    return written;
}

}  // namespace hd
