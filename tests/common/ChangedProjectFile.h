// A project file as another program might leave it: what it reads, changed,
// written back in its place.
#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "QNPCodec.h"
#include "QxText.h"
#include "modReEvaluate.h"

namespace quendrix::test {

inline void ChangeProjectFile(const QString& path, const std::function<void(QNPStagingRec&)>& change) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    QNPStagingRec s;
    ASSERT_NO_THROW(DecodeProjectFile(bytes.constData(), static_cast<size_t>(bytes.size()), s));
    change(s);
    const std::string changed = EncodeStaging(s);
    ASSERT_TRUE(file.resize(0));
    ASSERT_EQ(file.write(changed.data(), static_cast<qint64>(changed.size())), static_cast<qint64>(changed.size()));
}

// Every trial record of a staged project: the vertices, the six single
// trials, the database.
inline std::vector<TrialRec*> TrialsOf(QNPStagingRec& s) {
    std::vector<TrialRec*> t;
    for (TrialRec& v : s.CurrSimList) t.push_back(&v);
    for (TrialRec* x : {&s.RTrial, &s.CwTrial, &s.CrTrial, &s.ETrial, &s.EvTrial, &s.ReEvTrial}) t.push_back(x);
    for (TrialRec& v : s.MainDbaseList) t.push_back(&v);
    return t;
}

// The last trial's number given to every place that holds it, and the
// number of a reevaluation of it.
inline void RenumberLastTrial(QNPStagingRec& s, const std::string& label) {
    std::string old = Trim(s.ProjStatus.LastNumTrialNo);
    if (old.empty()) old = s.CurrTrialInfo.LastTrialNo.Trimmed();
    if (old.empty()) return;
    auto renumbered = [&](const std::string& was) {
        const std::string base = ReEvLabelBase(was);
        return base == old ? label + was.substr(base.size()) : was;
    };
    for (TrialRec* t : TrialsOf(s)) t->TrialNo = renumbered(t->TrialNo.Trimmed());
    s.CurrTrialInfo.LastTrialNo = renumbered(s.CurrTrialInfo.LastTrialNo.Trimmed());
    if (!Trim(s.ProjStatus.LastNumTrialNo).empty()) s.ProjStatus.LastNumTrialNo = FixedText32(label).Text();
    s.ReEvInfo.ReEvTrialNo = renumbered(s.ReEvInfo.ReEvTrialNo);
}

}  // namespace quendrix::test
