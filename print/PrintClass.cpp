#include "print/PrintClass.h"

#include "core/data/DataSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace corvan::print {

namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}

QString opt(const OptionSource& o, const char* name, QChar lang = QLatin1Char('0'))
{
    return o.option(QString::fromLatin1(name), lang).value_or(QString());
}

// The order's second language (third character), when the installation has one.
QChar secondLanguage(const OptionSource& o)
{
    const auto order = o.option(QStringLiteral("ORDCOLLANG"));
    if (!order || order->isEmpty() || *order == QLatin1String("--------") || order->size() < 3) return {};
    return order->at(2);
}

QStringList byLanguage(const OptionSource& o, const char* name, bool bilingual, const LanguageMenu* menu)
{
    if (bilingual) {
        const QChar second = secondLanguage(o);
        QStringList r{QString(), QString()};
        if (o.option(QString::fromLatin1(name))) {
            r[0] = opt(o, name);
            r[1] = opt(o, name, second.isNull() ? QLatin1Char('0') : second);
        }
        return r;
    }
    return {opt(o, name, GetLinguaMenu(menu))};
}
} // namespace

QString programFolder()
{
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void setProgramFolder(const QString& folder) { folderOverride() = folder; }

QChar GetLinguaMenu(const LanguageMenu* menu)
{
    QChar lang = QLatin1Char('0');
    if (!menu) return lang;
    for (const auto& it : menu->items) // the last checked item counts
        if (it.checked) lang = QString::number(it.imageIndex).at(0);
    return lang;
}

bool IsInstallazioneBilingue(const OptionSource& o)
{
    const auto order = o.option(QStringLiteral("ORDCOLLANG"));
    return order && !order->trimmed().isEmpty() && *order != QLatin1String("--------");
}

QString GetCartellaReport(const OptionSource& o, const LanguageMenu* menu, bool bilingual)
{
    if (!IsInstallazioneBilingue(o)) return QStringLiteral("Report/");
    if (bilingual) return QStringLiteral("Report Bilingue/");
    return QStringLiteral("Report__") + GetLinguaMenu(menu) + QLatin1Char('/');
}

QString GetCartellaReportPers(const OptionSource& o, const LanguageMenu* menu, bool bilingual, bool custom)
{
    QString folder = GetCartellaReport(o, menu, bilingual);
    if (!custom) return folder;
    folder.chop(1);
    const QString sub = opt(o, "CARTELLAPERS").trimmed();
    return folder + QStringLiteral(" Pers/") + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'));
}

std::optional<QString> DataSetOptionSource::option(const QString& name, QChar language) const
{
    if (!m_options || !m_options->active() || !m_options->locate(QStringLiteral("DESOPZIONE"), name, LocateCaseInsensitive))
        return std::nullopt;
    const QString column = language == QLatin1Char('0') ? QStringLiteral("OPZIONE") : QStringLiteral("OPZIONE__") + language;
    const TField* f = m_options->findField(column);
    return f ? f->asString() : QString();
}

QString FindProgramFile(const QString& relativePath)
{
    QString current = programFolder();
    const QStringList parts = relativePath.split(QRegularExpression(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String("..")) return {}; // nothing outside the program folder
        const QDir dir(current);
        if (QFileInfo::exists(dir.filePath(part))) { current = dir.filePath(part); continue; }
        const QStringList entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        auto it = std::find_if(entries.begin(), entries.end(), [&](const QString& e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
        if (it == entries.end()) return {};
        current = dir.filePath(*it);
    }
    return current;
}

QString TemplatePath(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual, bool custom)
{
    return FindProgramFile(GetCartellaReportPers(o, menu, bilingual, custom) + file);
}

bool EsisteReportPers(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual)
{
    const QString folder = FindProgramFile(GetCartellaReportPers(o, menu, bilingual, true));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    const QString path = FindProgramFile(GetCartellaReportPers(o, menu, bilingual, true) + file);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString GetNomeEnte(const OptionSource& o)
{
    const auto kind = o.option(QStringLiteral("TIPENTE"));
    const auto name = o.option(QStringLiteral("NOMENTE"));
    if (!name) return kind.value_or(QString());
    return kind.value_or(QString()) + QLatin1Char(' ') + *name;
}

QString GetSiglaTipoEnte(const OptionSource& o) { return opt(o, "SIGLATIPOENTE"); }

QStringList GetIntestazioneEnteLingue(const OptionSource& o, bool bilingual, const LanguageMenu* menu)
{
    const bool hasName = o.option(QStringLiteral("NOMENTE")).has_value();
    if (bilingual) {
        QStringList r = byLanguage(o, "TIPENTE", true, menu);
        if (hasName) {
            const QStringList n = byLanguage(o, "NOMENTE", true, menu);
            r[0] += QStringLiteral("  ") + n[0];
            r[1] += QStringLiteral("  ") + n[1];
        }
        return r;
    }
    const QChar lang = GetLinguaMenu(menu);
    QString s = o.option(QStringLiteral("TIPENTE")) ? opt(o, "TIPENTE", lang) : QString();
    if (hasName) s += (lang == QLatin1Char('0') ? QStringLiteral("  ") : QStringLiteral(" ")) + opt(o, "NOMENTE", lang);
    return {s};
}

QStringList GetNomeEnteLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "NOMENTE", b, m); }
QStringList GetTipoEnteLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "TIPENTE", b, m); }
QStringList GetIndirizzoEnteLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "INDENTE", b, m); }
QStringList GetTesoreriaLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "DESTESORERIA", b, m); }

QString GetIndStatSpeciale(const OptionSource& o) { return o.option(QStringLiteral("INDSTATSPECIALE")).value_or(QStringLiteral("0")); }

QString GetFileStemma(const OptionSource& o)
{
    const QString f = opt(o, "STEMMA").trimmed();
    return f.isEmpty() ? QString() : FindProgramFile(QStringLiteral("Immagini/") + f);
}

QString GetFileBollo(const OptionSource& o)
{
    const QString f = opt(o, "BOLLO").trimmed();
    return f.isEmpty() ? QString() : FindProgramFile(QStringLiteral("Immagini/") + f);
}

void CaricaStemma(const OptionSource& o, report::Component& image)
{
    const QString f = GetFileStemma(o);
    if (f.isEmpty()) return;
    QImage img(f);
    if (!img.isNull()) image.image = img;
}

void CaricaBollo(const OptionSource& o, report::Component& image)
{
    const QString f = GetFileBollo(o);
    QImage img;
    if (!f.isEmpty()) img.load(f);
    image.visible = !img.isNull();
    if (!img.isNull()) image.image = img;
}

QString GetFormatoValuta() { return QStringLiteral("$#,0.00;-$#,0.00"); }

namespace {
template <typename F>
void forEachComponent(report::ReportDefinition& r, F&& f)
{
    for (report::Band* b : r.allBands())
        for (report::Component& c : b->components) {
            f(c);
            if (c.sub) forEachComponent(*c.sub, f);
        }
}
} // namespace

void ApplicaFormatoValuta(report::ReportDefinition& report)
{
    const QString fmt = GetFormatoValuta();
    forEachComponent(report, [&](report::Component& c) {
        if ((c.kind == report::ComponentKind::Field || c.kind == report::ComponentKind::Calc) && c.format == QLatin1String("#,0"))
            c.format = fmt;
    });
}

void AdattaReportBilingue(const OptionSource& o, report::ReportDefinition& report, QChar language)
{
    const QString order = opt(o, "ORDCOLLANG");
    const bool swap = order.size() >= 3 && order[2] == language;
    const int p = int(order.indexOf(QLatin1Char('0'))) + 1;
    const int k = p / 2;
    std::vector<report::Component*> all;
    forEachComponent(report, [&](report::Component& c) { all.push_back(&c); });
    for (report::Component* c : all) {
        if ((c->kind == report::ComponentKind::Field || c->kind == report::ComponentKind::Memo) && k > 0 && k <= order.size()
            && c->field.endsWith(QLatin1String("__0")))
            c->field = c->field.chopped(3) + QStringLiteral("__") + order[k - 1];
        if (swap && c->name.toUpper().endsWith(QLatin1String("ITA"))) {
            const QString twin = c->name.chopped(3) + QStringLiteral("DEU");
            for (report::Component* d : all)
                if (d->name.compare(twin, Qt::CaseInsensitive) == 0) {
                    if (std::abs(c->rect.x() - d->rect.x()) > 1e-6) {
                        const double x = c->rect.x();
                        c->rect.moveLeft(d->rect.x());
                        d->rect.moveLeft(x);
                    } else {
                        const double y = c->rect.y();
                        c->rect.moveTop(d->rect.y());
                        d->rect.moveTop(y);
                    }
                    break;
                }
        }
    }
}

} // namespace corvan::print
