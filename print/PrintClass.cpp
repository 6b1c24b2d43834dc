/*
 * Gathers what print forms share: reading the body's options, choosing template folders and files
 * by language, checking date and code ranges, and adapting a report definition. Options are read
 * through an OptionSource, where a missing row differs from an empty value and a lookup can move
 * the underlying data set's row. A template path is built in steps: GetCartellaReport names the
 * folder, GetCartellaReportPers adds the personal suffix, and FindProgramFile resolves the result
 * against the program folder. The folder override and the title tables are static state shared by
 * all callers.
 */
#include "print/PrintClass.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "values/Formats.h"
#include "values/ProgramFiles.h"
#include "values/TextHelpers.h"

#include <QCoreApplication>
#include <QHash>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>

namespace corvan::print {

namespace {
// Empty means no override, so programFolder falls back to ProgramFilesFolder; passing an empty
// string to setProgramFolder undoes an earlier override.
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
    // The third character is the second language: "0-1" gives '1'. A missing, empty, all-dash or
    // shorter value gives a null QChar.
    const auto order = o.option(QStringLiteral("ORDCOLLANG"));
    if (!order || order->isEmpty() || *order == QLatin1String("--------") || order->size() < 3) return {};
    return order->at(2);
}

// In bilingual mode two entries come back even when the row is missing, since
// GetIntestazioneEnteLingue indexes both. Without a second language the second entry repeats the
// base text. Otherwise there is one entry, in the menu's language.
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
    return folderOverride().isEmpty() ? ProgramFilesFolder() : folderOverride();
}

void setProgramFolder(const QString& folder) { folderOverride() = folder; }

namespace {

// The titles of the templates of a folder of the program, by file name.
QHash<QString, QString> TemplateTitles(const QString& folder)
{
    QHash<QString, QString> titles;
    // Multiline lets ^ match at any line start, so the title may follow other lines, but only
    // within the first 4096 bytes read below.
    static const QRegularExpression line(QStringLiteral("^report title=\"([^\"]*)\""), QRegularExpression::MultilineOption);
    for (const QFileInfo& f : QDir(QDir(programFolder()).filePath(folder)).entryInfoList({QStringLiteral("*.rtm")}, QDir::Files)) {
        QFile file(f.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(file.read(4096)));
        if (m.hasMatch())
            titles.insert(f.fileName().toLower(), m.captured(1));
    }
    return titles;
}

} // namespace

QString ReportTitleInLanguage(const QString& title, QChar digit)
{
    // the two folders of the program, read once for each program folder
    static QString readFrom;
    static QHash<QString, QString> toGerman, toItalian;
    // The tables are rebuilt only when the program folder changes; a title edited in a template
    // meanwhile is not seen until then.
    if (readFrom != programFolder()) {
        readFrom = programFolder();
        toGerman.clear();
        toItalian.clear();
        const QHash<QString, QString> italian = TemplateTitles(QStringLiteral("Report")), german = TemplateTitles(QStringLiteral("Report__1"));
        // Only files present in both folders with different titles are paired. If x.rtm is titled
        // A in Report and B in Report__1, A becomes B for digit '1' and B becomes A for any other
        // digit.
        for (auto it = italian.cbegin(); it != italian.cend(); ++it)
            if (german.contains(it.key()) && german.value(it.key()) != it.value()) {
                toGerman.insert(it.value(), german.value(it.key()));
                toItalian.insert(german.value(it.key()), it.value());
            }
    }
    const QHash<QString, QString>& to = digit == QLatin1Char('1') ? toGerman : toItalian;
    return to.value(title, title);
}

QChar GetLinguaMenu(const LanguageMenu* menu)
{
    QChar lang = QLatin1Char('0');
    if (!menu) return lang;
    // Only the first character of the index is used: 1 gives '1', and so would 12.
    for (const auto& it : menu->items) // the last checked item counts
        if (it.checked) lang = QString::number(it.imageIndex).at(0);
    return lang;
}

namespace {
// Puts the options query back on the row it stood on.
struct KeepOptionRow {
    // The mark has to be taken before the first lookup, because DataSetOptionSource::option
    // locates a row and so moves the cursor. The source is held by reference and must outlive this
    // guard.
    explicit KeepOptionRow(const OptionSource& o) : o(o), mark(o.position()) {}
    ~KeepOptionRow() { o.restorePosition(mark); }
    const OptionSource& o;
    qint64 mark;
};
} // namespace

bool IsInstallazioneBilingue(const OptionSource& o)
{
    const KeepOptionRow keep(o);
    const auto order = o.option(QStringLiteral("ORDCOLLANG"));
    return order && !order->trimmed().isEmpty() && *order != QLatin1String("--------");
}

// The trailing slash is part of the result: file names are appended directly, and
// GetCartellaReportPers chops exactly one character. When the installation is not bilingual, the
// menu is ignored and the folder is Report/.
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
    // For language '1' and a CARTELLAPERS of "Sede" this turns Report__1/ into Report__1
    // Pers/Sede/; with the option empty it stops at Report__1 Pers/.
    folder.chop(1);
    const QString sub = opt(o, "CARTELLAPERS").trimmed();
    return folder + QStringLiteral(" Pers/") + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'));
}

std::optional<QString> DataSetOptionSource::option(const QString& name, QChar language) const
{
    if (m_options && !m_options->active()) {
        try {
            m_options->open();
        } catch (const EDatabaseError&) {
            return std::nullopt; // no options: the readers answer as for a missing row
        }
    }
    // nullopt means there is no such row; a row whose language column is absent gives an empty
    // string instead. The locate leaves the data set on the row found.
    if (!m_options || !m_options->active() || !m_options->locate(QStringLiteral("DESOPZIONE"), name, LocateCaseInsensitive))
        return std::nullopt;
    const QString column = language == QLatin1Char('0') ? QStringLiteral("OPZIONE") : QStringLiteral("OPZIONE__") + language;
    const TField* f = m_options->findField(column);
    return f ? f->asString() : QString();
}

qint64 DataSetOptionSource::position() const
{
    // -1 stands for no row to return to, which restorePosition ignores.
    return m_options && m_options->active() && !m_options->isEmpty() ? m_options->bookmark() : -1;
}

void DataSetOptionSource::restorePosition(qint64 mark) const
{
    if (mark >= 0 && m_options && m_options->active()) m_options->gotoBookmark(mark);
}

QString FindProgramFile(const QString& relativePath)
{
    // Each part is looked up in the folder found for the part before, by exact name first and
    // ignoring case next, so "report/A.RTM" finds Report/a.rtm on a case-sensitive file system. An
    // empty path gives the program folder itself.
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
    const QString folder = GetCartellaReportPers(o, menu, bilingual, custom);
    QString path = FindProgramFile(folder + file);
    // a custom copy is only ever the user's own (EsisteReportPers offers it)
    if (!path.isEmpty() || custom)
        return path;
    // A language folder need not hold every template: Report__1/ is followed by Report__0/ and
    // then Report/. The folder already tried is skipped.
    for (const QString& fallback : { QStringLiteral("Report__0/"), QStringLiteral("Report/") }) {
        if (fallback == folder)
            continue;
        path = FindProgramFile(fallback + file);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString TemplateNotFoundText(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual, bool custom)
{
    return QCoreApplication::translate("PrintClass", "Modello di stampa non trovato: %1").arg(GetCartellaReportPers(o, menu, bilingual, custom) + file);
}

bool EsisteReportPers(const OptionSource& o, const QString& file, const LanguageMenu* menu, bool bilingual)
{
    const QString folder = FindProgramFile(GetCartellaReportPers(o, menu, bilingual, true));
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    const QString path = FindProgramFile(GetCartellaReportPers(o, menu, bilingual, true) + file);
    // isFile matters because an empty file name would resolve to the folder itself.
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
    // Whether the name exists is asked once, in the base language, so a missing row adds no
    // separator while an empty translation still does.
    const bool hasName = o.option(QStringLiteral("NOMENTE")).has_value();
    if (bilingual) {
        QStringList r = byLanguage(o, "TIPENTE", true, menu);
        if (hasName) {
            const QStringList n = byLanguage(o, "NOMENTE", true, menu);
            r[0] += QLatin1Char(' ') + n[0];
            r[1] += QLatin1Char(' ') + n[1];
        }
        return r;
    }
    const QChar lang = GetLinguaMenu(menu);
    QString s = o.option(QStringLiteral("TIPENTE")) ? opt(o, "TIPENTE", lang) : QString();
    if (hasName) s += QLatin1Char(' ') + opt(o, "NOMENTE", lang);
    return {s};
}

QStringList GetNomeEnteLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "NOMENTE", b, m); }
QStringList GetTipoEnteLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "TIPENTE", b, m); }
QStringList GetIndirizzoEnteLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "INDENTE", b, m); }
QStringList GetTesoreriaLingue(const OptionSource& o, bool b, const LanguageMenu* m) { return byLanguage(o, "DESTESORERIA", b, m); }

QString GetIndStatSpeciale(const OptionSource& o)
{
    const KeepOptionRow keep(o);
    return o.option(QStringLiteral("INDSTATSPECIALE")).value_or(QStringLiteral("0"));
}

bool IsUtenteStampePers(TCVOraSession* session, const QString& sessionCode)
{
    // Two lookups follow: the session code gives the user id, then the STPPERS rows of that id are
    // counted. A code that is no whole number, a closed connection, an unknown session or a
    // database error all answer false.
    bool okCode = false;
    const qlonglong code = sessionCode.trimmed().toLongLong(&okCode);
    if (!session || !session->connected() || !okCode) return false;
    try {
        TCVOraQuery user(session, QStringLiteral("SELECT IDRUTENTE FROM CFSESSIONI WHERE CODSESSIONE = :COD"));
        user.paramByName(QStringLiteral("COD")).setAsInteger(code);
        user.open();
        if (user.isEmpty() || user.fieldByName(QStringLiteral("IDRUTENTE"))->isNull()) return false;
        const qint64 id = user.fieldByName(QStringLiteral("IDRUTENTE"))->asInteger();
        user.close();
        TCVOraQuery pers(session, QStringLiteral("SELECT COUNT(*) AS N FROM CFUTENTIPERS WHERE IDRUTENTE = :ID AND TIPOPERS = 'STPPERS'"));
        pers.paramByName(QStringLiteral("ID")).setAsInteger(id);
        pers.open();
        return pers.fieldByName(QStringLiteral("N"))->asInteger() > 0;
    } catch (const EDatabaseError&) {
        return false; // the designer stays hidden
    }
}

void ImpostaAnnoDaApprovazione(const OptionSource& o, controls::TCVEdit& edit)
{
    // Cleared first so that a missing or unreadable year leaves the edit empty, which brings up
    // the warning below. An ANNOAPPBIL of 2023 puts 2024 in the edit.
    edit.SetText(QString());
    const QString year = opt(o, "ANNOAPPBIL").trimmed();
    bool ok = false;
    const int y = year.toInt(&ok);
    // a year that is not a whole number counts as missing
    if (!year.isEmpty() && ok) edit.SetText(QString::number(y + 1));
    if (edit.GetText().trimmed().isEmpty())
        ShowMsgDlg(QCoreApplication::translate("corvan::print::PrintClass", "Controllo Anno"), QCoreApplication::translate("corvan::print::PrintClass", "Anno di approvazione del bilancio non presente."), IconWarning, BtnOk);
}

int EliminaVista(TCVStoredProc* proc, const QString& viewName)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString view = viewName.trimmed();
    // an empty or malformed name never reaches the server (digits alone would name a whole session)
    if (!proc || !identifier.match(view).hasMatch()) return 0;
    QStringList args{view};
    return CallStoredFunction(proc, QStringLiteral("pkUtilityCont"), QStringLiteral("fnDropVw"), args) ? 1 : 0;
}

namespace {
QString fieldText(TDataSet* data, const QString& field)
{
    const TField* f = data && data->active() && !data->isEmpty() ? data->findField(field) : nullptr;
    if (!f || f->isNull()) return {};
    if (f->dataType() == FieldType::Date) return f->asString();
    // Only the first ten characters are tested as a date, so a time behind it is dropped:
    // "2024-03-15 00:00:00" is converted from "2024-03-15". Other text is returned trimmed.
    const QString t = f->asString().trimmed();
    // dates kept as ISO text show as the edits write them
    if (ParseIsoDate(t.left(10))) return IsoDateToDisplay(t.left(10));
    return t;
}
} // namespace

void ControllaIntervalloDate(QLineEdit* sender, QLineEdit* start, QLineEdit* end, const QString& field, TDataSet* data)
{
    if (!sender || !start || !end) return;
    const auto from = ParseDate(BlankEmptyDate(start->text()).trimmed());
    const auto to = ParseDate(BlankEmptyDate(end->text()).trimmed());
    // Equal dates pass, and so does a range with a blank or unreadable end, since there is nothing
    // to compare.
    if (!from || !to || *to >= *from) return;
    if (sender == start) {
        ShowMsgDlg(QString(), QCoreApplication::translate("corvan::print::PrintClass", "La data di inizio deve essere inferiore alla data di fine"), IconWarning, BtnOk);
        // The data set moves before the text is read, so fieldText picks the first row's value for
        // the start and, in the other branch, the last row's for the end. With no rows the edit is
        // emptied.
        if (data && data->active()) data->first();
    } else {
        ShowMsgDlg(QString(), QCoreApplication::translate("corvan::print::PrintClass", "La data di fine deve essere superiore alla data di inizio"), IconWarning, BtnOk);
        if (data && data->active()) data->last();
    }
    sender->setText(fieldText(data, field));
    sender->setFocus();
}

void ControllaIntervalloCodici(controls::TCVEdit* sender, controls::TCVEdit* start, controls::TCVEdit* end)
{
    if (!sender || !start || !end || !start->Valid || !end->Valid) return;
    const QString a = start->GetText().trimmed(), b = end->GetText().trimmed();
    if (a.isEmpty() || b.isEmpty()) return;
    bool okA = false, okB = false;
    // Compared as numbers, since as text "9" would come after "10".
    const qlonglong from = a.toLongLong(&okA), to = b.toLongLong(&okB);
    // codes that are not whole numbers are not compared
    if (!okA || !okB || to >= from) return;
    if (sender == start) {
        ShowMsgDlg(QString(), QCoreApplication::translate("corvan::print::PrintClass", "Il codice di inizio deve essere inferiore al codice di fine"), IconWarning, BtnOk);
        start->SelectFirstValue();
    } else {
        ShowMsgDlg(QString(), QCoreApplication::translate("corvan::print::PrintClass", "Il codice di fine deve essere superiore al codice di inizio"), IconWarning, BtnOk);
        end->SelectLastValue();
    }
    sender->setFocus();
}

QString GetFileStemma(const OptionSource& o)
{
    const QString f = opt(o, "STEMMA").trimmed();
    // An empty option has to stop here, because "Immagini/" alone would resolve to the folder.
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
    // An image that cannot be loaded leaves the component's own picture in place, whereas
    // CaricaBollo hides the component.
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
// A component is visited before the components of its nested report, at any depth.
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

void ApplicaFormatoValuta(report::ReportDefinition& report, const QString& fmt)
{
    forEachComponent(report, [&](report::Component& c) {
        // Only the exact format "#,0" is replaced, so a component with another format keeps it,
        // and a second call after a currency format was set changes nothing.
        if ((c.kind == report::ComponentKind::Field || c.kind == report::ComponentKind::Calc) && c.format == QLatin1String("#,0"))
            c.format = fmt;
    });
}

void AdattaReportBilingue(const OptionSource& o, report::ReportDefinition& report, QChar language)
{
    const QString order = opt(o, "ORDCOLLANG");
    const bool swap = order.size() >= 3 && order[2] == language;
    // With "1-0" the '0' is at index 2, so p is 3, k is 1 and names ending in __0 switch to __1,
    // taken from order[0]. With "0-1" k is 0 and the names keep their suffix.
    const int p = int(order.indexOf(QLatin1Char('0'))) + 1;
    const int k = p / 2;
    // Pointers are collected first so that a twin can be looked up across all bands and nested
    // reports; no component may be added or removed while they are in use.
    std::vector<report::Component*> all;
    forEachComponent(report, [&](report::Component& c) { all.push_back(&c); });
    for (report::Component* c : all) {
        if ((c->kind == report::ComponentKind::Field || c->kind == report::ComponentKind::Memo) && k > 0 && k <= order.size()
            && c->field.endsWith(QLatin1String("__0")))
            c->field = c->field.chopped(3) + QStringLiteral("__") + order[k - 1];
        // the twins are named ...ita/...deu or ..._i/..._d
        const QString upper = c->name.toUpper();
        // Only the Italian half starts an exchange; if the German one did too, each pair would be
        // swapped back. lblIta looks for lblDEU and lbl_i for lbl_D, ignoring case.
        const int cut = upper.endsWith(QLatin1String("ITA")) ? 3 : upper.endsWith(QLatin1String("_I")) ? 1 : 0;
        if (swap && cut > 0) {
            const QString twin = c->name.chopped(cut) + (cut == 3 ? QStringLiteral("DEU") : QStringLiteral("D"));
            for (report::Component* d : all)
                if (d->name.compare(twin, Qt::CaseInsensitive) == 0) {
                    // Twins with different left edges trade those; twins with the same left edge
                    // are taken as stacked and trade their tops. The 1e-6 absorbs rounding.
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
