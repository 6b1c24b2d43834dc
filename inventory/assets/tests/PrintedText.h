#pragma once
// What the inventory's print tests share: the body's options as a table gives them, the text of
// a document written to PDF (kept with CORVAN_KEEP_PRINTS, with an image of each page), and a host
// whose prints read the program's templates and those options.

#include "corvan_paths.h"
#include "inventory/assets/tests/InventoryHost.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "testing/ScriptedResponder.h"

#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace corvan::inventory::testing {

struct Options : print::OptionSource {
    QHash<QString, QString> values;
    std::optional<QString> option(const QString& name, QChar language) const override
    {
        const QString key = name.toUpper() + (language == QLatin1Char('0') ? QString() : QStringLiteral("__") + language);
        return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
};

inline QString PrintedText(const report::Document& doc, const QString& name)
{
    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("CORVAN_KEEP_PRINTS");
    const QString pdf = (keep.isEmpty() ? dir.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QString error;
    EXPECT_TRUE(report::exportPdf(doc, pdf, &error)) << error.toStdString();
    if (!keep.isEmpty())
        report::exportPng(doc, keep + QLatin1Char('/') + name + QStringLiteral(".png"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A host with the templates of the program and the body's options in `options`.
template <class Host>
class PrintHostOn : public Host {
protected:
    void SetUp() override
    {
        Host::SetUp();
        print::setProgramFolder(CorvanPath(CORVAN_SOURCE_DIR, "/reports"));
        options.values = { { QStringLiteral("TIPENTE"), QStringLiteral("COMUNE DI") }, { QStringLiteral("NOMENTE"), QStringLiteral("ESEMPIO") } };
        print::SetPrintOptions(&options);
    }
    void TearDown() override
    {
        print::SetPrintOptions(nullptr);
        print::setProgramFolder({});
        Host::TearDown();
    }
    // The body's name in German too, and the order of the languages' columns.
    void BothLanguages()
    {
        options.values.insert(QStringLiteral("TIPENTE__1"), QStringLiteral("GEMEINDE"));
        options.values.insert(QStringLiteral("NOMENTE__1"), QStringLiteral("BEISPIEL"));
        options.values.insert(QStringLiteral("ORDCOLLANG"), QStringLiteral("01------"));
    }
    static QString Text(const report::Document& doc, const QString& name) { return PrintedText(doc, name); }

    corvan::testing::ScriptedResponder responder;
    Options options;
};
using PrintHost = PrintHostOn<InventoryHost>;
using RealEstatePrintHost = PrintHostOn<RealEstateHost>;

} // namespace corvan::inventory::testing
