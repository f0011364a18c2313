// Slips made in memory before they are written: a complete slip holds every combination that
// satisfies one condition row; an own-pick slip every line of the ball panel's pick.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/refusal.h"
#include "store/text_codec.h"
#include "tables/game.h"
#include "tickets/own_pick.h"
#include "tickets/slip_files.h"

namespace hd {

struct SlipDraft {
    std::string name;
    std::filesystem::path path;
    std::string text;  // UTF-8, CR LF
    // Set: no slip (a name that cannot be a file, a pick that makes none).
    std::optional<Refusal> refusal;
    std::int64_t bets = 0;
    // The file was made empty to hold a numbered name (ReserveSlipName): a write that fails
    // removes it again.
    bool reserved = false;
    explicit operator bool() const { return !refusal; }
};
// Gives up a reserved name whose slip could not be written.
void ReleaseSlipName(const SlipDraft& draft);

// The complete slip of a condition row for the header's period; `reference` is the draw 出号再现
// rows compare with.
SlipDraft CompleteSlipDraft(const std::filesystem::path& appDir, const SlipHeader& header,
                            std::string_view formName, std::string_view itemText,
                            NumberMask reference);
// The own-pick slip, named with the smallest free number for the header's period.
SlipDraft OwnPickSlipDraft(const std::filesystem::path& appDir, const SlipHeader& header,
                           const OwnPick& pick);

// Writes one slip whole (the slip folder is made when missing).
WriteResult WriteSlip(const SlipDraft& draft);

}  // namespace hd
