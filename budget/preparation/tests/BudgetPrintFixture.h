#pragma once
// A budget print test: the body's options behind the print helpers, every print job written to a PDF
// of a temporary folder, its text read back and its first page rendered.

#include "budget/preparation/tests/CycleFormsFixture.h"
#include "core/data/CVOraQuery.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace corvan::budget::testing {

// On any fixture of the budget cycle (the variation prints add the variations' modules to theirs).
template <class Base>
class BudgetPrintTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        optionsQuery = std::make_unique<TCVOraQuery>(&this->session, QStringLiteral("SELECT * FROM CFOPZIONI"));
        options = std::make_unique<print::DataSetOptionSource>(optionsQuery.get());
        print::SetPrintOptions(options.get());
        report::setVirtualPrinter([this] {
            jobs << dir.filePath(QStringLiteral("job-%1.pdf").arg(jobs.size() + 1));
            return jobs.last();
        });
        report::setPrintDialogHook([](QPrinter&, QWidget*, int) { return true; });
    }
    void TearDown() override
    {
        report::setVirtualPrinter({});
        report::setPrintDialogHook({});
        print::SetPrintOptions(nullptr);
        Base::TearDown();
    }
    // The text of a print job (0 the first).
    QString text(int job)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), jobs.value(job), QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Whether the first page of a job, rendered, holds anything but white.
    bool firstPageInked(int job)
    {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), jobs.value(job),
                                             dir.filePath(QStringLiteral("page"))});
        p.waitForFinished(30000);
        const QStringList pngs = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
        if (pngs.isEmpty())
            return false;
        const QImage image(dir.filePath(pngs.first()));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }

    // The session's user may change report layouts: the administration's table of personalisations,
    // which this body's modules do not declare, grants it.
    void grantLayoutEditing()
    {
        const QString user =
            this->value(QStringLiteral("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = ?"), {this->body->sessionText().toLongLong()});
        QSqlQuery ddl(this->body->connection());
        ASSERT_TRUE(ddl.exec(QStringLiteral("CREATE TABLE CFUTENTIPERS (IDUTENTEPERS INTEGER PRIMARY KEY, IDRUTENTE INTEGER, TIPOPERS VARCHAR(20))")))
            << ddl.lastError().text().toStdString();
        this->exec(QStringLiteral("INSERT INTO CFUTENTIPERS (IDUTENTEPERS, IDRUTENTE, TIPOPERS) VALUES (901, ?, 'STPPERS')"), {user.toLongLong()});
    }

    std::unique_ptr<TCVOraQuery> optionsQuery;
    std::unique_ptr<print::DataSetOptionSource> options;
    QTemporaryDir dir;
    QStringList jobs;
};

class BudgetPrintTest : public BudgetPrintTestOn<BudgetCycleTest> { };

} // namespace corvan::budget::testing
