// The current-trial report: the project, the trials to run next with their
// responses, the settings of every variable and the algorithm settings, as
// tab-separated columns with bold headings, rebuilt whole at every call.
#include <algorithm>
#include <string>
#include <vector>

#include "EngineState.h"
#include "PrintingEntry.h"
#include "QxError.h"
#include "QxRichTextBox.h"
#include "QxText.h"
#include "mdiCurrTrial.h"

namespace quendrix {

namespace {
const std::string T = "\t";
const std::string CRLF = "\r\n";

std::string Num(double x) { return NumToText(x); }
// A setting left at UndefinedValue reads "--"; any other value is written as NumToText writes it,
// the same way Num writes the trial rows.
std::string NumOrDashes(double x) { return x == UndefinedValue ? std::string("--") : NumToText(x); }

// The in-use control-variable inUse, in slot order.
std::vector<int32_t> InUseSlots() {
    // Only slots whose CVarInUse is exactly 1 are kept, so every column list below skips the free
    // slots. With NoOfCVarSlots 3 and CVarInUse {1, -1, 1} the result is {0, 2}, and nc is 2.
    std::vector<int32_t> inUse;
    for (int32_t s = 0; s < Eng.ProjStatus.NoOfCVarSlots; ++s)
        if (Eng.ProjStatus.CVarInUse[s] == 1) inUse.push_back(s);
    return inUse;
}

// One line appended in one piece in one bold state.
void Line(QxRichTextBox& box, bool bold, const std::string& text) {
    // The bold state is set before the insert, so the whole inserted line takes it, line break
    // included. Each later call sets its own state again.
    box.SetSelBold(bold);
    box.SetSelText(QString::fromStdString(text + CRLF));
}

// A bold label, then a tab, the value and the line break in normal text.
void LabelLine(QxRichTextBox& box, const std::string& label, const std::string& value) {
    box.SetSelBold(true);
    box.SetSelText(QString::fromStdString(label));
    // Bold is switched off before the value, so only the label text is bold.
    box.SetSelBold(false);
    box.SetSelText(QString::fromStdString(T + value + CRLF));
}

// TAB TAB, then for each item TAB and its text.
template <class F>
std::string Columns(const std::string& first, int32_t n, F text) {
    // Two leading tabs put `first` on the second tab stop and each item on the stops after it. For
    // example, Columns("Trial No", 2, f) gives TAB TAB "Trial No" TAB f(0) TAB f(1).
    std::string s = T + T + first;
    for (int32_t i = 0; i < n; ++i) s += T + text(i);
    return s;
}
}  // namespace

void LoadCurrTrialData(mdiCurrTrial& window) {
    // The text is laid out once, when it is complete (or where a failure stopped it).
    QxRichTextBox* shown = window.rtxCurrTrial;
    // BeginUpdate is paired with the EndUpdate after the Guard, so the box is released even when
    // the guarded body stops on a failure.
    if (shown) shown->BeginUpdate();
    Guard("LoadCurrTrialData", [&] {
        QxRichTextBox& box = *window.rtxCurrTrial;
        const std::vector<int32_t> inUse = InUseSlots();
        const int32_t nc = static_cast<int32_t>(inUse.size());
        const int32_t nr = Eng.NoOfRVar;
        const auto& cv = Eng.CVarInfoList;
        const auto& rv = Eng.RVarInfoList;

        // Column width and tab stops, in millimetres.
        const double w = MaxTextLength(6) + 10.0;
        // Stop 0 sits at 15 mm and stop 1 at 25 mm, and each later stop is one column width w
        // further on. With w = 30 the stops run 15, 25, 55, 85. n gives one stop for each variable
        // of the larger list, plus two for the leading columns.
        const int32_t n = std::max(Eng.NoOfCVar, Eng.NoOfRVar) + 2;
        box.SetSelFontSize(10);
        box.SetSelTabCount(n);
        box.SetSelTabs(0, 15.0);
        if (n > 1) box.SetSelTabs(1, 25.0);
        for (int32_t i = 2; i < n; ++i) box.SetSelTabs(i, 25.0 + (i - 1) * w);

        // The box is emptied and the caret put at the start, so every call writes the report whole
        // rather than adding to the old text.
        box.SetText(QString());
        box.SetSelStart(0);
        box.SetSelBold(true);

        const BasicInfoRec& b = Eng.BasicInfo;
        LabelLine(box, "Project title:", NameInText(b.ProjTitle));
        LabelLine(box, "Project date:", NameInText(b.ProjDate));
        LabelLine(box, "Project supervisor:", NameInText(b.ProjSupervisor));
        Line(box, false, "");
        Line(box, false, "");

        // The trials listed and whether their responses are shown.
        int32_t firstRow = Eng.CurrTrialInfo.LastTrackNo;
        int32_t lastRow = firstRow;
        bool responses = Eng.CurrTrialInfo.Evaluated == 1;
        if (Eng.ProjStatus.FirstReflectionDone == 0) {
            firstRow = 0;
            lastRow = Eng.SimplexDim;
            responses = Eng.ProjStatus.FirstSimEvaluated == 1;
        }

        Line(box, true, "Control Variables");
        Line(box, true, "");
        // The headers use the same in-use slot order as the value rows, so column i names slot
        // inUse[i].
        Line(box, true, Columns("Trial No", nc, [&](int32_t i) { return NameInText(cv[inUse[i]].Name); }));
        Line(box, true, Columns("", nc, [&](int32_t i) { return NameInText(cv[inUse[i]].Unit); }));
        for (int32_t t = firstRow; t <= lastRow; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            Line(box, false, Columns(trial.TrialNo.Trimmed(), nc, [&](int32_t i) { return Num(trial.CVarVal[inUse[i]]); }));
        }
        Line(box, false, "");

        Line(box, true, "Response Variables");
        Line(box, true, "");
        Line(box, true, Columns("Trial No", nr, [&](int32_t j) { return NameInText(rv[j].Name); }));
        Line(box, true, Columns("", nr, [&](int32_t j) { return NameInText(rv[j].Unit); }));
        for (int32_t t = firstRow; t <= lastRow; ++t) {
            const TrialRec& trial = Eng.MainDbaseList[t];
            // Without responses the count is 0, so the row holds only its trial number.
            Line(box, false, Columns(trial.TrialNo.Trimmed(), responses ? nr : 0, [&](int32_t j) {
                     return ResponseText(trial, j);
                 }));
        }
        Line(box, false, "");
        Line(box, false, "");

        Line(box, true, "Settings");
        Line(box, true, "");
        Line(box, true, "Control Variables");
        Line(box, true, Columns("", nc, [&](int32_t i) { return NameInText(cv[inUse[i]].Name); }));
        Line(box, true, Columns("", nc, [&](int32_t i) { return NameInText(cv[inUse[i]].Unit); }));
        // Settings rows put the label after a single tab, where Columns puts two. The values
        // follow the label's own tabs, so a label's length decides which stop its first value
        // reaches, and some labels carry extra tabs of their own.
        auto settings = [&](const std::string& label, int32_t count, auto text) {
            std::string s = T + label;
            for (int32_t i = 0; i < count; ++i) s += T + text(i);
            Line(box, false, s);
        };
        settings("Step size:", nc, [&](int32_t i) { return NumOrDashes(cv[inUse[i]].StepSize); });
        settings("Ref. value:", nc, [&](int32_t i) { return NumOrDashes(cv[inUse[i]].RefValue); });
        settings("Decimals:", nc, [&](int32_t i) { return IntToText(cv[inUse[i]].Decimals); });
        settings("Mixture:  ", nc, [&](int32_t i) { return std::string(cv[inUse[i]].Mixture != 0 ? "Y" : "N"); });
        Line(box, false, "");

        Line(box, true, "Response Variables");
        Line(box, true, Columns("", nr, [&](int32_t j) { return NameInText(rv[j].Name); }));
        Line(box, true, Columns("", nr, [&](int32_t j) { return NameInText(rv[j].Unit); }));
        settings("Influence weight:", nr, [&](int32_t j) { return Num(rv[j].Influence); });
        settings("Type:" + T, nr, [&](int32_t j) { return IntToText(rv[j].Objective); });
        // A target value is shown only for Objective 3; every other type shows "-".
        settings("Target value:", nr,
                 [&](int32_t j) { return rv[j].Objective == 3 ? Num(rv[j].TargetValue) : std::string("-"); });
        settings("Low limit:", nr, [&](int32_t j) { return Num(rv[j].LowLimit); });
        settings("High limit:", nr, [&](int32_t j) { return Num(rv[j].HighLimit); });
        settings("Shape (R):", nr, [&](int32_t j) { return Num(rv[j].MFunction); });
        Line(box, true, "");

        const AlgoRec& a = Eng.AlgoInfo;
        Line(box, true, "Algorithm");
        Line(box, true, "");
        Line(box, false, T + "First simplex:" + T + IntToText(a.FirstSimplexType));
        Line(box, false, T + "Method:" + T + IntToText(a.SimplexMethod));
        Line(box, false, T + "Reeval:" + T + IntToText(a.ReEvOn));
        Line(box, false, T + "No. var +:" + T + IntToText(a.ReEvSetting));
        Line(box, false, T + "alpha:" + T + T + Num(a.RCoeff));
        Line(box, false, T + "beta-:" + T + T + Num(a.CnegCoeff));
        Line(box, false, T + "beta+:" + T + T + Num(a.CposCoeff));
        Line(box, false, T + "gamma:" + T + Num(a.ECoeff));

        // The caret goes back to the start once the report is written, so the box opens on its top
        // line.
        box.SetSelStart(0);
    });
    if (shown) shown->EndUpdate();
}

}  // namespace quendrix
