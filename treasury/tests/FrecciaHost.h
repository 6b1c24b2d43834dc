#pragma once
// The host of the generic import and the payment-slip flow forms: FrecciaFixture.h's invoices and
// orders on the cash forms' session, the forms registered with the dispatcher, a file chooser that
// hands the form the file of the test (and keeps the dialog's filter), and a test double of a stored
// function that records its calls.

#include "core/menu/CommandDispatcher.h"
#include "database/economic/EconomicDatabase.h"
#include "database/engine/Function.h"
#include "database/treasury/tests/FrecciaFixture.h"
#include "testing/StandInFunction.h"
#include "treasury/FrmImportFile.h"
#include "treasury/FrmTracciatiFreccia.h"
#include "treasury/tests/CashFormHost.h"

#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <optional>

// gtest shows a text as its characters
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace corvan::treasury::testing {

// Replaces a registered stored function for its lifetime and puts the original back; one that was
// not registered is registered only for the double's use (with `params`) and stays, as the registry
// has no removal. The double hears the converted call and the original, when there is one.
class FunctionDouble {
public:
    using Impl = std::function<int(db::CallContext&, const db::StoredFunction* original)>;
    FunctionDouble(const QString& package, const QString& name, std::vector<db::Param> params, Impl impl)
    {
        if (const db::StoredFunction* f = db::FindFunction(package, name)) {
            m_original = *f;
            params = f->params;
        }
        const std::optional<db::StoredFunction> original = m_original;
        corvan::testing::StandInFunction(package, name, params, [impl, original](db::CallContext& c) {
            return impl(c, original ? &*original : nullptr);
        }).withoutLock(QStringLiteral("test double"));
    }
    ~FunctionDouble()
    {
        if (m_original)
            db::ReplaceFunction(m_original->package, m_original->name, m_original->params, m_original->impl)
                .lockUse
                = m_original->lockUse;
    }
    bool replacedOne() const { return m_original.has_value(); }

private:
    std::optional<db::StoredFunction> m_original;
};

class FrecciaHost : public db::testing::FrecciaData<CashFormHost> {
protected:
    static void SetUpTestSuite()
    {
        CashFormHost::SetUpTestSuite();
        db::RegisterEconomicDatabase();
    }
    void SetUp() override
    {
        FrecciaData::SetUp();
        invoices();
        RegisterImportFileForms();
        RegisterFrecciaForms();
        TFormImportFile::SetFileChooser([this](QWidget*, const QString& filter) {
            filters << filter;
            return chosen;
        });
    }
    void TearDown() override
    {
        TFormImportFile::SetDriver({});
        TFormImportFile::SetFileChooser({});
        FrecciaData::TearDown();
    }
    // A file of the lines, each ended by CR LF, in the folder of the test.
    QString file(const char* name, const QStringList& lines)
    {
        const QString path = dir.filePath(S(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QString& l : lines)
            f.write(l.toLatin1() + "\r\n");
        return path;
    }
    // Opens the import of the menu command and runs `act` on it; the form closes afterwards.
    void importForm(const char* code, const std::function<void(TFormImportFile&)>& act)
    {
        TFormImportFile::SetDriver(act);
        const DispatchResult r = CommandDispatcher::instance().Dispatch(S(code), S("Importazione"), S("11111"), Context());
        EXPECT_EQ(r.outcome, DispatchOutcome::Opened) << code;
        TFormImportFile::SetDriver({});
    }
    // Chooses `path` through the browse button and imports it.
    void browseAndImport(TFormImportFile& f, const QString& path)
    {
        chosen = path;
        f.BtnSfoglia->click();
        f.BtnImporta->click();
    }
    // The main window's side of a menu command: the logged-in user.
    static DispatchContext Context()
    {
        DispatchContext c;
        c.userName = QStringLiteral("ADMIN");
        return c;
    }
    QString staged(const char* kind, qint64 session = 0)
    {
        return value(S("SELECT COUNT(*) FROM CTTRACCIATI WHERE INDTRAC = ? AND CODSES = ?"), {S(kind), session ? session : body->sessionCode()});
    }

    QTemporaryDir dir;
    QString chosen;
    QStringList filters;
};

} // namespace corvan::treasury::testing
