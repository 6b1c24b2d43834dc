#pragma once
// What the inventory's print tests share: the body's options as a table gives them, and the text of
// a document written to PDF (kept with CORVAN_KEEP_PRINTS, with an image of each page).

#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "print/PrintClass.h"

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

} // namespace corvan::inventory::testing
