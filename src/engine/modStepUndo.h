// A step of the optimization run as one command that either completes or
// leaves the project as it was.
//
// While a step runs, the calls it makes toward the windows that show a change
// (the change notices, menu states and status texts) are held back, and an
// overflow of its arithmetic (reported by a procedure's guard) is recorded
// instead of shown.  A message box the step shows first lets the held-back
// calls through, so that the windows show what the message speaks of; a step
// therefore does its arithmetic before its first message.  Once an overflow
// is recorded the step's further messages are not shown: what they would say
// does not come to pass.
//
// The step keeps what it may change: the current simplex, the candidates, the
// proposed and the reevaluation trial, the centroid, the trial information,
// the project status, the reevaluation information, the simplex-change lists
// and the results of the response tests; of the trial store, its length and
// each row as it was before the step first changed it (KeepRowForUndo).
#pragma once
#include <cstdint>

namespace quendrix {


class AllOrNothingStep {
public:
    // Starts a step; inside another step it joins that one.
    AllOrNothingStep();
    // Ends the step (End) unless it was ended.
    ~AllOrNothingStep();
    AllOrNothingStep(const AllOrNothingStep&) = delete;
    AllOrNothingStep& operator=(const AllOrNothingStep&) = delete;

    // True once an overflow inside the step was recorded.
    bool Failed() const;
    // Ends the step.  When no overflow was recorded and every number of the
    // simplex, the candidates and the proposed and reevaluation trials is
    // finite, the held-back calls reach the windows: true.  Otherwise
    // everything the step changed is put back, the held-back calls are
    // dropped and a message says that the calculation was not carried out:
    // false.  A step that joined another one only tells whether that one
    // has failed so far.
    bool End();
    // Puts back what the step changed and drops the held-back calls, without
    // a message (a step that one of its own tests turned down).
    void Undo();

private:
    // Ends the step: `done` keeps its changes and lets the held-back calls
    // through; otherwise they are put back, and `tell` shows the message.
    bool Close(bool done, bool tell);
    bool owner_ = false;  // false once ended, and for a joined step
};

// A row of the trial store is about to change inside a step: the step keeps
// it as it was, to put it back.  Outside a step, and for rows the step added,
// nothing is kept.
void KeepRowForUndo(int32_t row);
// The same for the row's in-simplex mark and times-retained count only.
void KeepRowMarksForUndo(int32_t row);

}  // namespace quendrix
