/*
 * Builds a complete expression engine for one test and offers short ways to define a variable,
 * evaluate a text and capture an error message. The parts are created under one form object and
 * then linked, so that the parser reaches the catalogue, the variables and the user library. Later
 * eval calls on one Engine replace the expression but keep the variables and functions already
 * added.
 */
#pragma once
// A parser wired to a fresh catalogue and a variable set, for the engine tests.

#include "expressions/ExFuncs.h"
#include "expressions/ExPars.h"
#include "expressions/RegClasses.h"
#include "expressions/Vars.h"

#include <QObject>
#include <memory>

#include <ostream>

// The overload must sit in the namespace of QString, because GoogleTest finds PrintTo by
// argument-dependent lookup. Without it, failures would not show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace corvan::expr::testing {

struct Engine {
    // Declared first because the initialisers below pass its address to the objects they create.
    QObject form;
    TEPRegFuncs* funcs = new TEPRegFuncs(&form);
    TEPVars* vars = new TEPVars(&form);
    TEPUserLib* lib = new TEPUserLib(&form);
    TExParser* parser = new TExParser(&form);
    TEPCustomRegClasses* classes = new TEPCustomRegClasses(&form);

    Engine()
    {
        form.setObjectName(QStringLiteral("FrmTest"));
        vars->setObjectName(QStringLiteral("Vars"));
        vars->SetRegFuncs(funcs);
        lib->SetRegFuncs(funcs);
        lib->SetVariables(vars);
        funcs->SetRegClasses(classes);
        parser->SetRegFuncs(funcs);
        parser->SetUserVars(vars);
        parser->SetUserLib(lib);
    }

    // Also serves to change a value: adding a name that exists returns the same variable.
    TVariable* var(const QString& name, const Value& v)
    {
        TVariable* x = vars->AddVariable(&form, name, QString());
        x->SetValue(v);
        return x;
    }

    Value eval(const QString& text, const std::vector<Value>& params = {})
    {
        parser->SetExpressionText(text);
        return parser->Evaluate(params);
    }
};

// The message of the engine error that running f raises; empty when none.
template <typename F>
QString ErrorOf(F&& f)
{
    // Other exception types are not caught, so they fail the test instead of passing as a message.
    try {
        f();
    } catch (const EEngineException& e) {
        return e.message();
    }
    return QString();
}

} // namespace corvan::expr::testing
