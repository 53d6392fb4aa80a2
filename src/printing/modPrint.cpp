// Column measures of the printed reports and of the current-trial report.
#include <algorithm>
#include <string>

#include "EngineState.h"
#include "PrintingEntry.h"
#include "QxError.h"
#include "QxText.h"
#include "Twips.h"
#include "frmInvis.h"

namespace quendrix {

namespace {
// Raises `longest` to the length of `text` without surrounding blanks.
void Longer(int32_t& longest, const std::string& text) { longest = std::max(longest, TextLength(Trim(text))); }

// Twips in the units of a scale mode: 1 twips, 3 pixels, 6 millimetres.
double FromTwips(double twips, int32_t scaleMode) {
    switch (scaleMode) {
    case 1: return twips;
    case 3: return twips / TwipsPerPixelX();
    case 6: return TwipsToMm(twips);
    default: RaiseError(380, "Invalid property value");
    }
}
}  // namespace

double MaxTextLength(int32_t scaleMode) {
    double result = 0.0;
    Guard("MaxTextLength", [&] {
        int32_t n = 0;
        const ProjStatusRec& ps = Eng.ProjStatus;
        for (int32_t s = 0; s < ps.NoOfCVarSlots; ++s) {
            const CVarRec& c = Eng.CVarInfoList[s];
            Longer(n, c.Name);
            Longer(n, c.Unit);
            Longer(n, NumToText(c.StepSize));
            Longer(n, NumToText(c.RefValue));
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j) {
            Longer(n, Eng.RVarInfoList[j].Name);
            Longer(n, Eng.RVarInfoList[j].Unit);
        }
        if (ps.FirstReflectionDone == 0) {
            // The first simplex: k + 1 rows (one fewer than the variables in a mixture project).
            for (int32_t t = 0; t <= Eng.SimplexDim; ++t) {
                const TrialRec& trial = Eng.MainDbaseList[t];
                for (int32_t s = 0; s < ps.NoOfCVarSlots; ++s) Longer(n, NumToText(trial.CVarVal[s]));
                if (ps.FirstSimEvaluated == 1)
                    for (int32_t j = 0; j < Eng.NoOfRVar; ++j) Longer(n, NumToText(trial.RVarVal[j]));
            }
        } else if (Eng.CurrTrialInfo.Evaluated == 1) {
            const TrialRec& trial = Eng.MainDbaseList[Eng.CurrTrialInfo.LastTrackNo];
            for (int32_t j = 0; j < Eng.NoOfRVar; ++j) Longer(n, NumToText(trial.RVarVal[j]));
        }
        n = std::max(n, 8);  // "Trial No"
        const double twips = GetfrmInvis().TextWidth(QString(n + 1, QLatin1Char('S')));
        result = FromTwips(twips, scaleMode);
    });
    return result;
}

}  // namespace quendrix
