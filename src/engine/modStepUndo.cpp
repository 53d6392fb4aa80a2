#include "modStepUndo.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "EngineHost.h"
#include "EngineState.h"
#include "QxError.h"
#include "modRounding.h"

namespace quendrix {

namespace {

// The host while a step runs: what shows a change waits for the step's end,
// an overflow is recorded, and everything else goes straight through.
class HeldBackHost final : public EngineHost {
public:
    // A new step: nothing held, nothing recorded.
    void Begin(EngineHost& inner) {
        inner_ = &inner;
        Failed = false;
        NoRoom.clear();
        LetThrough.clear();
        held_.clear();
    }

    bool Failed = false;
    // Why the step failed when a counter had no room (modCounters); "" for an overflow.
    std::string NoRoom;
    // The notices a message of the step let through before the step ended.
    std::vector<ProjectChange> LetThrough;

    // The held-back calls reach the windows, in the order they were made.
    void Deliver() {
        for (const Held& h : held_) {
            switch (h.Kind) {
            case HeldKind::Notice: inner_->ProjectChanged(h.Change); break;
            case HeldKind::MCStatus: inner_->SetMCStatus(h.A, h.B); break;
            case HeldKind::MainStatus: inner_->SetMainStatusBarMessage(h.A, h.Text); break;
            case HeldKind::CVarStatus: inner_->SetNoOfCVarStatusBarMessage(h.A); break;
            case HeldKind::RVarStatus: inner_->SetNoOfRVarStatusBarMessage(h.A); break;
            case HeldKind::TrialsStatus: inner_->SetTrialsStatusBarMessage(h.A); break;
            }
        }
        held_.clear();
    }
    void Drop() { held_.clear(); }

    int32_t QuendrixMessage(int32_t code, const std::string& extra) override {
        if (Failed) return 1;  // the step is undone: what the message would say does not come to pass
        for (const Held& h : held_)
            if (h.Kind == HeldKind::Notice) LetThrough.push_back(h.Change);
        Deliver();
        return inner_->QuendrixMessage(code, extra);
    }
    void SetMainStatusBarMessage(int32_t code, const std::string& text) override {
        held_.push_back({HeldKind::MainStatus, {}, code, 0, text});
    }
    std::string GetMainStatusBarMessage() override { return inner_->GetMainStatusBarMessage(); }
    void SetNoOfCVarStatusBarMessage(int32_t mode) override { held_.push_back({HeldKind::CVarStatus, {}, mode}); }
    void SetNoOfRVarStatusBarMessage(int32_t mode) override { held_.push_back({HeldKind::RVarStatus, {}, mode}); }
    void SetTrialsStatusBarMessage(int32_t mode) override { held_.push_back({HeldKind::TrialsStatus, {}, mode}); }
    void UnanticipatedErrorMessage(const std::string& procedure, int32_t number,
                                   const std::string& description) override {
        if (number == ErrNoRoom && !Failed) NoRoom = description;
        if (number == ErrOverflow || number == ErrNoRoom)
            Failed = true;
        else
            inner_->UnanticipatedErrorMessage(procedure, number, description);
    }
    void Beep() override { inner_->Beep(); }
    void SetMCStatus(int32_t code, int32_t value) override { held_.push_back({HeldKind::MCStatus, {}, code, value}); }
    std::string SystemFormatNumber(double x) override { return inner_->SystemFormatNumber(x); }
    bool SystemParseNumber(const std::string& text, double& out) override {
        return inner_->SystemParseNumber(text, out);
    }
    char SystemDecimalChar() override { return inner_->SystemDecimalChar(); }
    std::string TodayShortDate() override { return inner_->TodayShortDate(); }
    void ResetWindowLists() override { inner_->ResetWindowLists(); }
    void ProjectChanged(const ProjectChange& change) override { held_.push_back({HeldKind::Notice, change}); }

private:
    enum class HeldKind { Notice, MCStatus, MainStatus, CVarStatus, RVarStatus, TrialsStatus };
    struct Held {
        HeldKind Kind;
        ProjectChange Change;
        int32_t A = 0;
        int32_t B = 0;
        std::string Text{};
    };
    EngineHost* inner_ = nullptr;
    std::vector<Held> held_;
};

// A row of the trial store as it was before the step first changed it.
struct KeptRow {
    int32_t Row = 0;
    int32_t InSimplex = 0;
    int32_t TimesRet = 0;
    bool Whole = false;  // false: only the in-simplex mark and the times-retained count
    TrialRec Trial;
};

// The parts of the engine's state that a step may change, from `from` to `to`.
void CopyStepParts(EngineState& to, const EngineState& from) {
    to.CurrSimList = from.CurrSimList;
    to.RTrial = from.RTrial;
    to.CwTrial = from.CwTrial;
    to.CrTrial = from.CrTrial;
    to.ETrial = from.ETrial;
    to.EvTrial = from.EvTrial;
    to.ReEvTrial = from.ReEvTrial;
    to.Sumr = from.Sumr;
    to.Pstd = from.Pstd;
    to.PminW = from.PminW;
    to.CurrTrialInfo = from.CurrTrialInfo;
    to.ProjStatus = from.ProjStatus;
    to.ReEvInfo = from.ReEvInfo;
    to.ChangeSimInfo = from.ChangeSimInfo;
    to.FailTrialMsgShown = from.FailTrialMsgShown;
    to.RespUnreasonableMsgShown = from.RespUnreasonableMsgShown;
    to.ObjReachedMsgShown = from.ObjReachedMsgShown;
    to.RVarUnreasonable = from.RVarUnreasonable;
}

bool AllFinite(const DynList<double>& list) {
    for (double x : list)
        if (!std::isfinite(x)) return false;
    return true;
}

bool TrialFinite(const TrialRec& t) {
    return std::isfinite(t.UsedMemb) && std::isfinite(t.CurrMemb) && AllFinite(t.CVarVal) && AllFinite(t.RVarVal);
}

// Every number of the trials a step computes is finite.
// The windows were told of changes that the step then put back: a response
// cell gets the colour of its restored mark, anything else makes every window
// load the trials again.
void TellPutBack(const std::vector<ProjectChange>& told) {
    bool reload = false;
    for (const ProjectChange& c : told) {
        if (c.Kind != ProjectChangeKind::ResponseFlagged && c.Kind != ProjectChangeKind::ResponseUnflagged) {
            reload = true;
            continue;
        }
        const bool flagged = Eng.CurrTrialInfo.RespFlagged == 1 && c.Index >= 0 &&
                             c.Index < Eng.RVarUnreasonable.Count() && Eng.RVarUnreasonable[c.Index] == 1;
        Host().ProjectChanged({.Kind =
                                   flagged ? ProjectChangeKind::ResponseFlagged : ProjectChangeKind::ResponseUnflagged,
                               .Row = c.Row,
                               .Index = c.Index});
    }
    if (reload) Host().ProjectChanged({.Kind = ProjectChangeKind::TrialsEdited});
}

bool StepTrialsFinite() {
    for (const TrialRec& v : Eng.CurrSimList)
        if (!TrialFinite(v)) return false;
    for (const TrialRec* t : {&Eng.RTrial, &Eng.CwTrial, &Eng.CrTrial, &Eng.ETrial, &Eng.EvTrial, &Eng.ReEvTrial})
        if (!TrialFinite(*t)) return false;
    return true;
}

}  // namespace

struct StepUndoRecord {
    bool Active = false;
    EngineHost* PreviousHost = nullptr;
    HeldBackHost Held;
    EngineState Before;  // only the parts CopyStepParts copies
    int32_t RowCount = 0;
    // Rows[0 .. RowsUsed - 1] are this step's; the record and its lists are
    // kept from step to step, so that a step copies into storage it has.
    std::vector<KeptRow> Rows;
    size_t RowsUsed = 0;

    void Begin() {
        Active = true;
        PreviousHost = EngServices.HostPtr;
        Held.Begin(Host());
        CopyStepParts(Before, Eng);
        RowCount = Eng.MainDbaseList.Count();
        RowsUsed = 0;
        SetEngineHost(&Held);
    }

    void Keep(int32_t row, bool whole) {
        if (row < 0 || row >= RowCount) return;  // a row the step added goes with the step's length
        for (size_t i = 0; i < RowsUsed; ++i)
            if (Rows[i].Row == row && Rows[i].Whole) return;  // the earliest whole copy holds the row as it was
        if (RowsUsed == Rows.size()) Rows.emplace_back();
        KeptRow& k = Rows[RowsUsed++];
        const TrialRec& t = Eng.MainDbaseList[row];
        k.Row = row;
        k.InSimplex = t.InSimplex;
        k.TimesRet = t.TimesRet;
        k.Whole = whole;
        if (whole) k.Trial = t;
    }

    // The engine's state as it was when the step began.
    void PutBack() {
        CopyStepParts(Eng, Before);
        Eng.MainDbaseList.ReDimPreserve(RowCount - 1);
        // Latest first, so that the earliest copy of a row has the last word.
        for (size_t i = RowsUsed; i-- > 0;) {
            const KeptRow& k = Rows[i];
            TrialRec& t = Eng.MainDbaseList[k.Row];
            if (k.Whole) {
                t = k.Trial;
            } else {
                t.InSimplex = k.InSimplex;
                t.TimesRet = k.TimesRet;
            }
        }
    }
};

namespace {
StepUndoRecord* ActiveRecord() {
    StepUndoRecord* r = EngServices.StepRecord.get();
    return r && r->Active ? r : nullptr;
}
}  // namespace

AllOrNothingStep::AllOrNothingStep() {
    if (ActiveRecord()) return;  // joins the step under way
    if (!EngServices.StepRecord) EngServices.StepRecord = std::make_shared<StepUndoRecord>();
    EngServices.StepRecord->Begin();
    owner_ = true;
}

AllOrNothingStep::~AllOrNothingStep() {
    if (owner_) End();
}

bool AllOrNothingStep::Failed() const {
    const StepUndoRecord* r = ActiveRecord();
    return r && r->Held.Failed;
}

bool AllOrNothingStep::End() {
    if (!owner_) return !Failed();
    return Close(!Failed() && StepTrialsFinite(), true);
}

void AllOrNothingStep::Undo() {
    if (owner_) Close(false, false);
}

bool AllOrNothingStep::Close(bool done, bool tell) {
    owner_ = false;
    StepUndoRecord& r = *EngServices.StepRecord;
    r.Active = false;
    SetEngineHost(r.PreviousHost);
    if (done) {
        r.Held.Deliver();
        return true;
    }
    r.PutBack();
    r.Held.Drop();
    TellPutBack(r.Held.LetThrough);
    if (tell)
        Host().QuendrixMessage(5000, r.Held.NoRoom.empty() ? NumberLimitStepMessage()
                                                           : r.Held.NoRoom + " " + NotCarriedOutText());
    return false;
}

void KeepRowForUndo(int32_t row) {
    if (StepUndoRecord* r = ActiveRecord()) r->Keep(row, true);
}

void KeepRowMarksForUndo(int32_t row) {
    if (StepUndoRecord* r = ActiveRecord()) r->Keep(row, false);
}

}  // namespace quendrix
