#pragma once
// The host of the revenue prints on the movements of 2031 (RevenuePrintRows.h): the print host with
// ESERCORSO 2031 and the rows on two centres, the reports written to PDF in the test's folder, and a
// print form shown as its menu command shows it, closed before the host's modules go.

#include "database/revenue/tests/RevenuePrintRows.h"
#include "movements/tests/PrintHost.h"
#include "platform/report/Render.h"
#include "revenue/tests/PrintTestHelpers.h"

#include <QTemporaryDir>
#include <memory>

namespace corvan::revenue::testing {

class RevenuePrintHost : public movements::testing::PrintHost {
protected:
    void SetUp() override
    {
        PrintHost::SetUp();
        setOption(S("ESERCORSO"), S("2031"));
        const qint64 cdrA = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA")).toLongLong();
        numA = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdrA});
        const qint64 cdrB = value(S("SELECT MIN(CODCDR) FROM CFCENTRIRESPONSABILITA WHERE NUMCDR <> ?"), {numA.toLongLong()}).toLongLong();
        numB = value(S("SELECT NUMCDR FROM CFCENTRIRESPONSABILITA WHERE CODCDR = ?"), {cdrB});
        other = value(S("SELECT MAX(IDCREDDEB) FROM CFANAGRCREDDEB"));
        db::testing::InsertRevenuePrintRows([this](const QString& t, const QVariantHash& v) { insert(t, v); }, cdrA, cdrB,
                                            subject.toLongLong(), other.toLongLong());
    }
    void TearDown() override
    {
        report::registerPreviewPlugin(nullptr);
        PrintHost::TearDown();
    }
    void exec(const QString& sql, const QVariantList& values = {}) { db::SqlRunner(body->connection()).exec(sql, values); }
    // The text of the report's PDF `name`; with CORVAN_KEEP_PRINTS its first page is kept there as a picture too.
    QString pdfText(const report::Document& doc, const QString& name) { return ReportText(doc, dir.filePath(name + QStringLiteral(".pdf"))); }
    QString lastText() const { return boxes.count() ? boxes.last().text : QString(); }

    QTemporaryDir dir;
    QString numA, numB; // the centres of the rows
    QString other;      // the subject of the rows other than the host's
};

// The print form `F` of a test over `Base`, shown by `show`.
template <class Base, class F>
class ShownPrintForm : public Base {
protected:
    void TearDown() override
    {
        form.reset();
        Base::TearDown();
    }
    // The form made with `args`, given its caption and user, and shown.
    template <class... A>
    void show(const char* caption, A... args)
    {
        form = std::make_unique<F>(args...);
        form->Setup(QString::fromUtf8(caption), QStringLiteral("ADMIN"));
        form->FormShow();
    }

    std::unique_ptr<F> form;
};

} // namespace corvan::revenue::testing
