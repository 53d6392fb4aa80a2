/*
 * Builds the numbered chart-data entries, decodes a column number back into a variable, and keeps
 * stored chart definitions' column numbers pointing at the same variables when control variables
 * change. LoadCboChartDataItems fills the list. SelColToSelType, SelColTypeToTypeIndex and
 * GetCVarIndexForListIndex decode a number. RemapChartSelCols reads each definition in
 * Eng.ChartInfoList through SelColsNumbers and rewrites it. All of them read the counts and slot
 * flags held in Eng.
 */
#include "modChartCols.h"

#include <QComboBox>
#include <QStringList>

#include "EngineState.h"
#include "QxError.h"
#include "QxText.h"

namespace quendrix {

ChartDataSelRec ChartSel;

void LoadCboChartDataItems(QComboBox& combo) {
    Guard("LoadCboChartDataItems", [&] {
        QStringList names;
        // Mode 10 leaves out the control variables and the membership, so the responses are
        // numbered from 0.
        if (ChartSel.SelChartDataMode != 10) {
            const ProjStatusRec& p = Eng.ProjStatus;
            for (int32_t s = 0; s < p.NoOfCVarSlots; ++s)
                if (p.CVarInUse[s] == 1) names << QString::fromStdString(NameInText(Eng.CVarInfoList[s].Name));
        }
        for (int32_t j = 0; j < Eng.NoOfRVar; ++j)
            names << QString::fromStdString(NameInText(Eng.RVarInfoList[j].Name));
        if (ChartSel.SelChartDataMode != 10) names << QStringLiteral("Current Membership");
        QStringList items;
        items.reserve(names.size());
        // Example: with control variables in use in slots 0 and 3 and one response, the entries
        // are numbered 0 and 1 for those two, 2 for the response and 3 for Current Membership.
        for (qsizetype n = 0; n < names.size(); ++n) items << QString::number(n) + QStringLiteral(" - ") + names[n];
        combo.addItems(items);
        combo.setCurrentIndex(0);
    });
}

int32_t SelColToSelType(int32_t mode, int32_t col) {
    if (mode == 10) return ChartColRVar;
    if (col >= 0 && col < Eng.NoOfCVar) return ChartColCVar;
    // The sum is taken in 64 bits so the two counts cannot overflow. Example with 2 control
    // variables and 1 response: columns 0 and 1 are control variables, 2 is the response, and 3 or
    // -1 is the membership.
    if (col >= Eng.NoOfCVar && static_cast<int64_t>(col) < static_cast<int64_t>(Eng.NoOfCVar) + Eng.NoOfRVar)
        return ChartColRVar;
    return ChartColCurrMemb;
}

int32_t SelColTypeToTypeIndex(int32_t col, int32_t kind) {
    switch (kind) {
    case ChartColCVar: return GetCVarIndexForListIndex(col);
    // Example: column 2 with 2 control variables is response 0.
    case ChartColRVar: return col - Eng.NoOfCVar;
    default: return 0;
    }
}

int32_t GetCVarIndexForListIndex(int32_t n) {
    const ProjStatusRec& p = Eng.ProjStatus;
    int32_t k = 0;
    // Example: with CVarInUse 1, 0, 1, list number 1 is slot 2.
    for (int32_t s = 0; s < p.NoOfCVarSlots && s < p.CVarInUse.Count(); ++s) {
        if (p.CVarInUse[s] != 1) continue;
        if (k == n) return s;
        ++k;
    }
    // Also 0 when n is past the slots in use, the same answer as for slot 0.
    return 0;
}

std::vector<int32_t> SelColsNumbers(const TaggedValue& selCols) {
    switch (selCols.GetTag()) {
    case TaggedValue::TagInt32List: return selCols.AsInt32List();
    case TaggedValue::TagValueList: {
        std::vector<int32_t> out;
        for (const TaggedValue& v : selCols.AsValueList()) {
            if (v.GetTag() != TaggedValue::TagInt16) RaiseError(ErrTypeMismatch);
            out.push_back(v.AsInt16());
        }
        return out;
    }
    default: RaiseError(ErrTypeMismatch);
    }
}

void RemapChartSelCols(const DynList<int32_t>& oldCVarInUse, int32_t oldNoOfCVar) {
    Guard("RemapChartSelCols", [&] {
        // Old list number -> slot, slot -> new list number.
        std::vector<int32_t> oldSlots;
        // oldSlots[i] is the slot that old list number i named.
        for (int32_t s = 0; s < oldCVarInUse.Count(); ++s)
            if (oldCVarInUse[s] == 1) oldSlots.push_back(s);
        auto newNumberOf = [](int32_t slot) {
            const ProjStatusRec& p = Eng.ProjStatus;
            int32_t k = 0;
            for (int32_t s = 0; s < p.CVarInUse.Count(); ++s) {
                if (p.CVarInUse[s] != 1) continue;
                if (s == slot) return k;
                ++k;
            }
            return -2;  // no longer in use
        };
        // The new membership column is the new control-variable count plus the responses.
        const int32_t membership = Eng.NoOfCVar + Eng.NoOfRVar;
        for (ChartRec& def : Eng.ChartInfoList) {
            std::vector<int32_t> cols;
            try {
                cols = SelColsNumbers(def.SelCols);
            } catch (const QxError&) {
                continue;  // not a list of numbers: left for the load to refuse
            }
            for (int32_t& c : cols) {
                if (c >= 0 && c < oldNoOfCVar) {
                    // A number past the old slots gives slot -1, which newNumberOf never finds, so
                    // the number stays as it was.
                    const int32_t slot = static_cast<size_t>(c) < oldSlots.size() ? oldSlots[c] : -1;
                    const int32_t n = newNumberOf(slot);
                    if (n >= 0) c = n;  // a removed variable's chart window closes itself
                } else if (c >= oldNoOfCVar && c < oldNoOfCVar + Eng.NoOfRVar) {
                    c = c - oldNoOfCVar + Eng.NoOfCVar;
                } else if (c >= 0) {
                    c = membership;
                }
            }
            // The numbers are written back as 32-bit numbers, even when they were read from 16-bit
            // values.
            def.SelCols = TaggedValue::Int32List(cols);
        }
    });
}


}  // namespace quendrix
