#include "stats/run_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

namespace hd {

std::string FailureWarning(const std::string& what, std::string_view error) {
    return what + "统计出错，本次未统计：" + std::string(error);
}

namespace {

// A form's place in the run: family, then form. Earlier places come first in the run order.
using FormPlace = std::pair<std::size_t, std::size_t>;

// Legends of a pass told apart by their length and three stretches of their text: hashing all
// of each (kilobytes, thousands of them) cost more than the rare equal samples, which the
// comparison of the whole texts then settles.
struct LegendSampleHash {
    std::size_t operator()(std::string_view legend) const {
        constexpr std::size_t kPiece = 32;
        const std::hash<std::string_view> hash;
        if (legend.size() <= 3 * kPiece) return hash(legend);
        std::size_t sample = hash(legend.substr(0, kPiece));
        sample = sample * 31 + hash(legend.substr(legend.size() / 2, kPiece));
        sample = sample * 31 + hash(legend.substr(legend.size() - kPiece));
        return sample ^ legend.size();
    }
};

// Builds the families and evaluates their forms on a few threads. A family's forms join the
// work as soon as it is built, so no thread waits for the slowest family before it can go on;
// of the forms at hand the largest is taken first, so that no thread is left with a big one at
// the end. The order of work changes nothing in the result: every form has its own slot.
class RunPipeline {
  public:
    RunPipeline(std::vector<FamilySlot>& slots, const RunContext& context,
                const RunProgress& progress)
        : slots_(slots), context_(context), progress_(progress) {
        for (std::size_t f = 0; f < slots_.size(); ++f) {
            if (slots_[f].family) {
                Enqueue(f);
            } else {
                builds_.push_back(f);
            }
        }
        if (builds_.empty()) totalKnown_ = true;
    }

    // An exception of the progress callback stops the work; it is rethrown here once every
    // thread has stopped.
    void Run() {
        unsigned threads = context_.threads;
        if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
        {
            std::vector<std::jthread> pool;
            for (unsigned t = 1; t < threads; ++t) pool.emplace_back([this] { Work(); });
            Work();
        }
        if (failure_) std::rethrow_exception(failure_);
    }

  private:
    struct Task {
        std::size_t items;
        FormPlace place;
    };
    static bool Smaller(const Task& a, const Task& b) {
        if (a.items != b.items) return a.items < b.items;
        return a.place > b.place;
    }

    void Work() {
        try {
            Loop();
        } catch (...) {
            std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::current_exception();
            stopped_ = true;
            wake_.notify_all();
        }
    }

    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] {
                return stopped_ || nextBuild_ < builds_.size() || !ready_.empty() ||
                       buildsRunning_ == 0;
            });
            if (stopped_) return;
            if (nextBuild_ < builds_.size()) {
                // Builds first: their forms are the work of the threads that come after.
                const std::size_t f = builds_[nextBuild_++];
                ++buildsRunning_;
                lock.unlock();
                Build(slots_[f]);
                lock.lock();
                --buildsRunning_;
                if (slots_[f].family) Enqueue(f);
                const bool lastBuild = nextBuild_ == builds_.size() && buildsRunning_ == 0;
                wake_.notify_all();
                if (lastBuild) {
                    lock.unlock();
                    AllBuilt();
                    lock.lock();
                }
                continue;
            }
            if (ready_.empty()) return;  // nothing left to build or evaluate
            std::pop_heap(ready_.begin(), ready_.end(), Smaller);
            const Task task = ready_.back();
            ready_.pop_back();
            lock.unlock();
            Evaluate(task.place);
            lock.lock();
        }
    }

    void Build(FamilySlot& slot) {
        try {
            slot.family = slot.step->forms(context_);
        } catch (const std::exception& error) {
            slot.buildError = error.what();
        }
    }

    // The family's forms join the work. Called with mutex_ held.
    void Enqueue(std::size_t f) {
        FamilySlot& slot = slots_[f];
        const auto& forms = slot.family->forms;
        slot.outcomes.resize(forms.size());
        slot.failures.resize(forms.size());
        for (std::size_t i = 0; i < forms.size(); ++i) {
            ready_.push_back({forms[i].itemCount, {f, i}});
            std::push_heap(ready_.begin(), ready_.end(), Smaller);
        }
        formsTotal_ += forms.size();
    }

    void Evaluate(FormPlace place) {
        FamilySlot& slot = slots_[place.first];
        Form& form = slot.family->forms[place.second];
        auto& outcome = slot.outcomes[place.second];
        // A form that fails is skipped and named in a warning; the run goes on with the next.
        try {
            outcome = EvaluateForm(form, context_);
        } catch (const std::exception& error) {
            outcome.reset();
            slot.failures[place.second] = FailureWarning("形态“" + form.name + "”", error.what());
        }
        if (outcome && !form.rules.legendPass.empty())
            CheckLegendPass(form.rules.legendPass, place);
        // The form is done with: its item lists and tables go now, so that the memory they
        // held serves the legends of the forms still to come instead of new pages.
        form = Form{};
        std::lock_guard lock(progressLock_);
        ++formsDone_;
        Tell();
    }

    // The progress is told once the number of forms is known: when every family is built.
    void AllBuilt() {
        std::lock_guard lock(progressLock_);
        totalKnown_ = true;
        if (formsDone_ > 0) Tell();
    }

    // Called with progressLock_ held. Once a call has thrown, no more are made.
    void Tell() {
        if (!progress_ || !totalKnown_ || progressStopped_) return;
        try {
            progress_(formsDone_, formsTotal_);
        } catch (...) {
            progressStopped_ = true;
            throw;
        }
    }

    std::optional<StatisticsRow>& OutcomeAt(FormPlace place) {
        return slots_[place.first].outcomes[place.second];
    }

    // A row whose legend repeats an earlier row of the same pass (in run order) gets no row. It
    // is dropped as soon as both are known, so that the legends of the rows that go (megabytes
    // of them) are not all held to the end: per pass and legend, the earliest form so far.
    void CheckLegendPass(const std::string& pass, FormPlace place) {
        std::lock_guard lock(passLock_);
        auto& earliest = earliestOfPass_[pass];
        const std::string& legend = OutcomeAt(place)->legend;
        const auto found = earliest.find(legend);
        if (found == earliest.end()) {
            earliest.emplace(legend, place);
        } else if (found->second < place) {
            OutcomeAt(place).reset();
        } else {
            const FormPlace later = found->second;
            earliest.erase(found);  // its key is the legend about to go
            OutcomeAt(later).reset();
            earliest.emplace(legend, place);
        }
    }

    std::vector<FamilySlot>& slots_;
    const RunContext& context_;
    const RunProgress& progress_;

    std::mutex mutex_;  // guards the work lists and stopped_
    std::condition_variable wake_;
    std::vector<std::size_t> builds_;  // families to build, in run order
    std::size_t nextBuild_ = 0;
    std::size_t buildsRunning_ = 0;
    std::vector<Task> ready_;  // a heap, the largest form on top
    bool stopped_ = false;
    std::exception_ptr failure_;

    std::mutex progressLock_;     // guards the counts below; one progress call at a time
    std::size_t formsTotal_ = 0;  // written under mutex_ before totalKnown_ is set
    std::size_t formsDone_ = 0;
    bool totalKnown_ = false;
    bool progressStopped_ = false;

    std::mutex passLock_;
    std::map<std::string, std::unordered_map<std::string_view, FormPlace, LegendSampleHash>>
        earliestOfPass_;
};

}  // namespace

FamilyRows CollectRows(std::vector<FamilySlot>& slots) {
    FamilyRows result;
    for (auto& slot : slots) {
        for (auto& failure : slot.failures) {
            if (!failure.empty()) result.warnings.push_back(std::move(failure));
        }
    }
    auto& rows = result.rows;
    std::size_t rowCount = 0;
    for (const auto& slot : slots) {
        rowCount += static_cast<std::size_t>(
            std::count_if(slot.outcomes.begin(), slot.outcomes.end(),
                          [](const auto& row) { return row.has_value(); }));
    }
    rows.reserve(rowCount);
    for (auto& slot : slots) {
        if (!slot.family) continue;
        if (slot.family->afterRows) {
            auto warning = slot.family->afterRows(slot.outcomes);
            if (!warning.empty()) result.warnings.push_back(std::move(warning));
        }
        // Moved, not copied: a row's legend can run to thousands of characters.
        for (auto& row : slot.outcomes) {
            if (row) rows.push_back(std::move(*row));
        }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r].orderKey = OrderKey(r + 1, rows.size());
    return result;
}

void RunFamilySlots(std::vector<FamilySlot>& slots, const RunContext& context,
                    const RunProgress& progress) {
    RunPipeline(slots, context, progress).Run();
}

}  // namespace hd
