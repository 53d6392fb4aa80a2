// The current-trial report: project, the trials under way, every variable's
// settings and the algorithm, laid out with tab columns into the print file.
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "EngineState.h"
#include "PrinterService.h"
#include "PrintingEntry.h"
#include "QxError.h"
#include "QxText.h"
#include "modPrint.h"

namespace quendrix {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Num(double v) { return Q(NumToText(v)); }
QString NumOrDashes(double v) {
    // Bytes are compared rather than using ==, so only a value bit for bit equal to UndefinedValue
    // prints as dashes.
    return std::memcmp(&v, &UndefinedValue, sizeof v) == 0 ? QStringLiteral("--") : Num(v);
}

class ReportLayout {
public:
    // d is the width of one column in tab columns and p the number of columns in a block.
    ReportLayout(TextSurface& s, int32_t d, int32_t p) : s_(s), d_(d), p_(p) {}

    // A row closed without a record; also a blank line.
    void EndRow() { s_.Print(QString(), true); }
    // The record is taken while bold is on, so it stores FontBold -1.
    void Bold(const QString& text, int32_t lineEnd) {
        s_.SetFontBold(true);
        PrintAndRecord(text, lineEnd, s_);
        s_.SetFontBold(false);
    }
    void Room(int32_t lines) {
        // When the lines do not fit, the surface is cleared and the print file gets a new page.
        if (!FitsOnPicBoxPage(lines, s_)) {
            s_.Clear();
            PrintPFNewPage(s_);
        }
    }
    void Title(const QString& text) {
        Room(1);
        Bold(text, 1);
    }
    // Columns of block b over `count` variables: m of them.
    int32_t ColumnsIn(int32_t b, int32_t count) const {
        // E.g. 7 variables with p = 3: blocks 0 and 1 hold 3 columns, block 2 holds 1.
        return (b + 1) * p_ > count ? count - b * p_ : p_;
    }
    // Column j starts at tab 30 + j * d, after the label area.
    void AtColumn(int32_t j) { s_.Tab(30 + j * d_); }
    // A row of one value per column of the block, after an optional label.
    template <class V>
    void Row(const QString* label, bool boldValues, int32_t m, V&& value) {
        // The label keeps the line open (lineEnd 0); the values follow on the same line.
        if (label) PrintAndRecord(*label, 0, s_);
        for (int32_t j = 0; j < m; ++j) {
            AtColumn(j);
            if (boldValues) Bold(value(j), 0);
            else PrintAndRecord(value(j), 0, s_);
        }
        // The row's records all keep LineEnd 0; the line is ended only on the surface.
        EndRow();
    }
    void Pair(const QString& label, const QString& value, bool boldLabel) {
        if (boldLabel) Bold(label, 0);
        else PrintAndRecord(label, 0, s_);
        s_.Tab(30);
        // The value ends the line, so its record has LineEnd 1.
        PrintAndRecord(value, 1, s_);
    }

    TextSurface& s_;
    int32_t d_, p_;
};
}  // namespace

bool PrintCurrTrialToPrinterFile() {
    return Guard("PrintCurrTrialToPrinterFile", [] {
        const ProjStatusRec& ps = Eng.ProjStatus;
        std::vector<int32_t> inUse;
        // inUse maps report column c to its control-variable slot, skipping slots not in use.
        for (int32_t slot = 0; slot < ps.NoOfCVarSlots; ++slot)
            if (ps.CVarInUse[slot] == 1) inUse.push_back(slot);
        const int32_t d = TabSpaceLen(0);
        const int32_t p = NumOfFitColumns(0);
        // Column measures below 1 raise an overflow before any layout starts.
        if (d < 1 || p < 1) RaiseError(ErrOverflow);
        // E.g. 7 variables with 3 per block give 3 blocks.
        const int32_t bC = BlocksToPrint(Eng.NoOfCVar, p);
        const int32_t bR = BlocksToPrint(Eng.NoOfRVar, p);
        if (bC < 1 || bR < 1) RaiseError(ErrOverflow);

        const auto surface = MakePrinterSurface();
        TextSurface& s = *surface;
        SetupPicLikePrinter(s);
        CreatePrintFile();
        s.Clear();
        ReportLayout L(s, d, p);

        // 3. The project.
        L.Room(3);
        L.Pair(QStringLiteral("Project title:"), Q(NameInText(Eng.BasicInfo.ProjTitle)), true);
        L.Pair(QStringLiteral("Project date:"), Q(NameInText(Eng.BasicInfo.ProjDate)), true);
        L.Pair(QStringLiteral("Project supervisor:"), Q(NameInText(Eng.BasicInfo.ProjSupervisor)), true);
        L.EndRow();

        // The trials under way: the first simplex, or the newest trial.
        std::vector<int32_t> rows;
        // After the first reflection only the newest trial is listed; before it, the trials
        // 0..SimplexDim of the first simplex.
        if (ps.FirstReflectionDone != 0) rows.push_back(Eng.CurrTrialInfo.LastTrackNo);
        else
            for (int32_t t = 0; t <= Eng.SimplexDim; ++t) rows.push_back(t);
        // Responses are shown only once those trials are evaluated.
        const bool responsesIn =
            ps.FirstReflectionDone != 0 ? Eng.CurrTrialInfo.Evaluated == 1 : ps.FirstSimEvaluated == 1;
        // Before the first reflection a table holds its name and unit rows and
        // one row per first-simplex trial, all on one page.
        const int32_t tableRoom = ps.FirstReflectionDone != 0 ? 3 : Eng.SimplexDim + 3;

        // Each block asks for the table's room, leaves a blank line, and prints "Trial No" in bold
        // on the same line as the bold names; the units row and one row per trial follow.
        auto trialTable = [&](int32_t blocks, int32_t count, auto name, auto unit, auto value, bool withValues) {
            for (int32_t b = 0; b < blocks; ++b) {
                const int32_t m = L.ColumnsIn(b, count);
                const int32_t c0 = b * p;
                L.Room(tableRoom);
                L.EndRow();
                const QString trialNo = QStringLiteral("Trial No");
                L.Bold(trialNo, 0);
                L.Row(nullptr, true, m, [&](int32_t j) { return name(c0 + j); });
                L.Row(nullptr, true, m, [&](int32_t j) { return unit(c0 + j); });
                for (int32_t t : rows) {
                    const TrialRec& trial = Eng.MainDbaseList[t];
                    const QString label = Q(trial.TrialNo.Trimmed());
                    // Without values a row holds only the trial number (zero columns).
                    if (withValues) L.Row(&label, false, m, [&](int32_t j) { return value(trial, c0 + j); });
                    else L.Row(&label, false, 0, [](int32_t) { return QString(); });
                }
            }
        };

        // 4, 5. The control variables of the trials.
        L.Title(QStringLiteral("Control Variables"));
        // Column c is mapped through inUse; at() throws if c lies past the slots in use.
        auto cName = [&](int32_t c) { return Q(NameInText(Eng.CVarInfoList[inUse.at(c)].Name)); };
        auto cUnit = [&](int32_t c) { return Q(NameInText(Eng.CVarInfoList[inUse.at(c)].Unit)); };
        trialTable(bC, Eng.NoOfCVar, cName, cUnit,
                   [&](const TrialRec& t, int32_t c) { return Num(t.CVarVal[inUse.at(c)]); }, true);

        // 6, 7. Their responses.
        L.EndRow();
        L.Title(QStringLiteral("Response Variables"));
        auto rName = [&](int32_t c) { return Q(NameInText(Eng.RVarInfoList[c].Name)); };
        auto rUnit = [&](int32_t c) { return Q(NameInText(Eng.RVarInfoList[c].Unit)); };
        trialTable(
            bR, Eng.NoOfRVar, rName, rUnit, [&](const TrialRec& t, int32_t c) { return Q(ResponseText(t, c)); },
            responsesIn);

        // 8, 9. Settings of the control variables.
        L.EndRow();
        L.Title(QStringLiteral("Settings"));
        L.EndRow();
        L.Title(QStringLiteral("Control Variables"));
        // A block prints a names row, a units row, one labelled row per setting and a blank line,
        // after asking for `room` lines.
        auto settingsBlock = [&](int32_t b, int32_t count, int32_t room, auto name, auto unit,
                                 const std::vector<std::pair<QString, std::function<QString(int32_t)>>>& lines) {
            const int32_t m = L.ColumnsIn(b, count);
            const int32_t c0 = b * p;
            L.Room(room);
            L.Row(nullptr, true, m, [&](int32_t j) { return name(c0 + j); });
            L.Row(nullptr, true, m, [&](int32_t j) { return unit(c0 + j); });
            for (const auto& [label, value] : lines) L.Row(&label, false, m, [&](int32_t j) { return value(c0 + j); });
            L.EndRow();
        };
        auto cv = [&](int32_t c) -> const CVarRec& { return Eng.CVarInfoList[inUse.at(c)]; };
        // Control-variable blocks ask for 5 lines; undefined step sizes and reference values print
        // as dashes.
        for (int32_t b = 0; b < bC; ++b)
            settingsBlock(b, Eng.NoOfCVar, 5, cName, cUnit,
                          {{QStringLiteral("Step size:"), [&](int32_t c) { return NumOrDashes(cv(c).StepSize); }},
                           {QStringLiteral("Ref. value:"), [&](int32_t c) { return NumOrDashes(cv(c).RefValue); }},
                           {QStringLiteral("Decimals:"), [&](int32_t c) { return QString::number(cv(c).Decimals); }},
                           {QStringLiteral("Mixture:  "),
                            [&](int32_t c) { return cv(c).Mixture != 0 ? QStringLiteral("Y") : QStringLiteral("N"); }}});

        // 10. Settings of the responses.
        L.Title(QStringLiteral("Response Variables"));
        auto rv = [&](int32_t c) -> const RVarRec& { return Eng.RVarInfoList[c]; };
        // Response blocks ask for 8 lines; a target value is printed only for objective type 3,
        // otherwise "-".
        for (int32_t b = 0; b < bR; ++b)
            settingsBlock(b, Eng.NoOfRVar, 8, rName, rUnit,
                          {{QStringLiteral("Influence weight:"), [&](int32_t c) { return Num(rv(c).Influence); }},
                           {QStringLiteral("Type:"), [&](int32_t c) { return QString::number(rv(c).Objective); }},
                           {QStringLiteral("Target value:"),
                            [&](int32_t c) { return rv(c).Objective == 3 ? Num(rv(c).TargetValue) : QStringLiteral("-"); }},
                           {QStringLiteral("Low limit:"), [&](int32_t c) { return Num(rv(c).LowLimit); }},
                           {QStringLiteral("High limit:"), [&](int32_t c) { return Num(rv(c).HighLimit); }},
                           {QStringLiteral("Shape (R):"), [&](int32_t c) { return Num(rv(c).MFunction); }}});

        // 11. The algorithm.
        L.Title(QStringLiteral("Algorithm"));
        L.EndRow();
        const AlgoRec& a = Eng.AlgoInfo;
        // Each setting is a label with its value at tab 30, and each pair asks for room for one
        // line.
        const std::pair<const char*, QString> algo[] = {
            {"First simplex:", QString::number(a.FirstSimplexType)}, {"Method:", QString::number(a.SimplexMethod)},
            {"Reeval:", QString::number(a.ReEvOn)},                  {"No. var +:", QString::number(a.ReEvSetting)},
            {"alpha:", Num(a.RCoeff)},                               {"beta-:", Num(a.CnegCoeff)},
            {"beta+:", Num(a.CposCoeff)},                            {"gamma:", Num(a.ECoeff)}};
        for (const auto& [label, value] : algo) {
            L.Room(1);
            L.Pair(QString::fromLatin1(label), value, false);
        }
        // Writes the footers of the last page.
        ClosePrintFile(s);
    });
}

}  // namespace quendrix
