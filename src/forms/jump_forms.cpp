/*
 * Builds the forms on the differences between neighbouring numbers of a draw. The residue form
 * gives a draw one class text, which is matched against item texts spelled the same way. The
 * exact-jump forms let a draw carry several items, so the items of each draw are worked out once
 * and kept in a table that the form's carrier functions share. Run and detail views go through the
 * same builders, so both get the same items in the same order.
 */
#include "forms/jump_forms.h"

#include <algorithm>
#include <array>
#include <memory>

#include "forms/consecutive_forms.h"
#include "forms/form_building.h"
#include "stats/counting.h"
#include "tables/count_tables.h"

namespace hd {

namespace {

constexpr std::string_view kResidueName = "跳变分布";
constexpr std::string_view kPairName = "三码跳变";
constexpr std::string_view kTripleName = "四码跳变";
// A jump has to stay one decimal digit, because tuple codes and item texts both give it a single
// digit.
constexpr int kMaxJump = 9;

// Items of the exact-jump forms: digit tuples 1..9 (first slowest) with a non-zero count.
struct JumpItems {
    ItemList list;
    // Item index per tuple code (digits read as a base-10 number), -1 when no item.
    std::vector<std::int32_t> indexOfCode;
};

// Walks the codes upwards, which yields the tuples with the first digit slowest. Tuples with a
// zero count get no item and keep -1 in the index.
JumpItems MakeJumpItems(int length) {
    JumpItems items;
    int codes = 1;
    for (int i = 0; i < length; ++i) codes *= 10;
    items.indexOfCode.assign(static_cast<std::size_t>(codes), -1);
    for (int code = 0; code < codes; ++code) {
        const auto text = std::to_string(code);
        // std::to_string writes no leading zeros, so at length 2 the code 7 becomes "7" and drops
        // out by its size, while 70 drops out by its zero digit.
        if (static_cast<int>(text.size()) != length || text.find('0') != std::string::npos) {
            continue;
        }
        const int a = text[0] - '0';
        const int b = text[1] - '0';
        const int c = length == 3 ? text[2] - '0' : 0;
        // A tuple of n differences spans n + 1 neighbours, hence length + 1; pairs pass 0 as the
        // third jump.
        const auto count = JumpCount(length + 1, a, b, c);
        if (count == 0) continue;
        // The index is read before the text is appended, so it is the place the text is about to
        // take. Texts and counts must grow together after this.
        items.indexOfCode[static_cast<std::size_t>(code)] =
            static_cast<std::int32_t>(items.list.texts.size());
        items.list.texts.push_back(text);
        items.list.counts.push_back(count);
    }
    return items;
}

// The codes of the jump tuples of `length` differences a combination holds, without repeats.
std::vector<int> JumpCodes(const Combination& c, int length) {
    // Slides a window of `length` over the differences. 01 02 04 05 09 has differences 1 2 1 4,
    // which gives the pair codes 12, 21 and 14.
    const auto d = NeighbourDifferences(c);
    std::vector<int> codes;
    // The sum is compared with the size, rather than k with size minus length, because the
    // unsigned subtraction would wrap when there are fewer differences than `length`.
    for (std::size_t k = 0; k + static_cast<std::size_t>(length) <= d.size(); ++k) {
        int code = 0;
        bool fits = true;
        for (int i = 0; i < length; ++i) {
            const int jump = d[k + static_cast<std::size_t>(i)];
            // One jump outside 1..9 rules out the whole window. Without this, jumps 1 and 10 would
            // make 1 * 10 + 10 = 20, and larger jumps could give a code beyond the end of
            // indexOfCode.
            fits = fits && jump >= 1 && jump <= kMaxJump;
            code = code * 10 + jump;
        }
        // 01 02 03 04 05 jumps 1 1 three times but must yield 11 once, or the draw would list the
        // same item repeatedly.
        if (fits && std::find(codes.begin(), codes.end(), code) == codes.end()) {
            codes.push_back(code);
        }
    }
    return codes;
}

// A form whose draws may carry several items: the items of every draw are listed once.
Form ExactJumpForm(std::string_view name, int length, const History& history) {
    auto items = MakeJumpItems(length);
    auto carried = std::make_shared<std::vector<std::vector<std::uint32_t>>>();
    carried->reserve(history.size());
    for (const auto& draw : history.draws) {
        std::vector<std::uint32_t> own;
        for (const int code : JumpCodes(CombinationOf(draw), length)) {
            const auto item = items.indexOfCode[static_cast<std::size_t>(code)];
            if (item >= 0) own.push_back(static_cast<std::uint32_t>(item));
        }
        carried->push_back(std::move(own));
    }
    // Both carrier functions hold this pointer, so the table outlives this call and copies of the
    // form share it. It is indexed by draw number in history order and does not follow draws added
    // later.
    std::shared_ptr<const std::vector<std::vector<std::uint32_t>>> shared = carried;

    Form form;
    form.name = std::string(name);
    form.carrier.carries = [shared](std::size_t item, std::size_t draw) {
        const auto& own = (*shared)[draw];
        return std::find(own.begin(), own.end(), item) != own.end();
    };
    form.carrier.carriedItems = [shared](std::size_t draw, std::vector<std::uint32_t>& out) {
        const auto& own = (*shared)[draw];
        out.insert(out.end(), own.begin(), own.end());
    };
    // The table holds positions in this list, so the list must keep the order MakeJumpItems gave
    // it.
    SetItems(form, std::move(items.list));
    return form;
}

Form ResidueForm(const History& history) {
    ItemList items;
    const auto& counts = JumpResidueCounts();
    for (int i = 0; i < kJumpResidueItems; ++i) {
        // Writes i as four base-3 digits, highest first: 40 gives 1, 4 % 3 = 1, 13 % 3 = 1 and 1,
        // so "1111". The spelling has to match JumpResidueClass, since draws find their item by
        // this text.
        const std::string text = {
            static_cast<char>('0' + i / 27), static_cast<char>('0' + i / 9 % 3),
            static_cast<char>('0' + i / 3 % 3), static_cast<char>('0' + i % 3)};
        items.texts.push_back(text);
        items.counts.push_back(counts[static_cast<std::size_t>(i)]);
    }
    return ClassifiedForm(std::string(kResidueName), std::move(items), history, JumpResidueClass);
}

bool Contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

}  // namespace

std::string JumpResidueClass(const Combination& c) {
    std::string item;
    // Differences 1 2 1 4 give "1211", as 4 leaves 1.
    for (const int d : NeighbourDifferences(c)) item += static_cast<char>('0' + d % 3);
    return item;
}

bool CarriesJumpPair(const Combination& c, int a, int b) {
    // a and b must lie in 1..9: the comparison is by code, and 1 with 11 would give 21, the code
    // of 2 then 1.
    const auto codes = JumpCodes(c, 2);
    return std::find(codes.begin(), codes.end(), a * 10 + b) != codes.end();
}

bool CarriesJumpTriple(const Combination& c, int a, int b, int third) {
    const auto codes = JumpCodes(c, 3);
    return std::find(codes.begin(), codes.end(), a * 100 + b * 10 + third) != codes.end();
}

FamilyForms JumpResidueRunForms(const RunContext& context) {
    return SingleForm(ResidueForm(context.history));
}

FamilyForms JumpPairRunForms(const RunContext& context) {
    return SingleForm(ExactJumpForm(kPairName, 2, context.history));
}

FamilyForms JumpTripleRunForms(const RunContext& context) {
    return SingleForm(ExactJumpForm(kTripleName, 3, context.history));
}

// The name may have other text around the word; the form returned is named by the word alone. A
// name with none of the three words gives nullopt.
std::optional<Form> JumpDetailForm(const RunContext& context, std::string_view name) {
    if (Contains(name, kResidueName)) return ResidueForm(context.history);
    if (Contains(name, kPairName)) return ExactJumpForm(kPairName, 2, context.history);
    if (Contains(name, kTripleName)) return ExactJumpForm(kTripleName, 3, context.history);
    return std::nullopt;
}

}  // namespace hd
