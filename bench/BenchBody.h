#pragma once
// A body's schema with the program's connection on it, as the forms and data modules of a benchmark
// find it: the session and stored-call objects, the main and general data modules, the session code;
// and the main() of a benchmark of forms.

#include "bench/BenchTiming.h"
#include "bench/SessionBody.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SqlText.h"
#include "core/main/FrmDMMain.h"
#include "movements/DMGestGenerale.h"
#include "testing/ScriptedResponder.h"

#include <QApplication>

#include <initializer_list>

namespace corvan::bench {

struct ConnectedBody : SessionBody {
    TDMMain main;
    movements::TDMGestGenerale general;

    ConnectedBody()
    {
        DMMain = &main;
        general.SetSession(&session, &proc);
    }
};

// The text a data set sends with the values of its parameters, as the engine gets it bare (the
// baseline of a list's figure).
struct Statement {
    QString sql;
    QVariantList values;
};
inline Statement BareOf(TCVOraQuery* q)
{
    const SqlParams p = ParseSqlParams(q->finalSql());
    Statement s{p.text, {}};
    for (int i : p.order)
        s.values << q->paramByName(p.names.at(i)).value();
    return s;
}

// Made once and kept to the end: its widgets must not outlive the application.
template <class T>
T& Kept()
{
    static T* kept = new T;
    return *kept;
}

// What a form said last instead of doing its work, after `what` ("not printed").
inline QString Refused(const QString& what, const corvan::testing::ScriptedResponder& boxes)
{
    return what + QStringLiteral(": ") + (boxes.count() ? boxes.last().text : QString());
}

// The main() of a benchmark of forms: the application on the offscreen platform, the database modules
// its bodies hold, then RunBenchmarks at `size`.
inline int RunFormBenchmarks(int argc, char** argv, int& size, std::initializer_list<void (*)()> modules)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (void (*declare)() : modules)
        declare();
    return RunBenchmarks(argc, argv, size);
}

} // namespace corvan::bench
