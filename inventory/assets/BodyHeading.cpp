/*
 * Copies the body's options into the heading components of a report template. The flag picks one
 * of two sets of component names, the plain ones or the pairs ending in Ita and Deu, and the other
 * set is not touched. The fiscal code and VAT number are read once and serve both branches.
 */
#include "inventory/assets/BodyHeading.h"

namespace corvan::inventory {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }
} // namespace

void FillBodyHeading(const print::OptionSource& options, report::ReportDefinition& t, const print::LanguageMenu& menu, bool bilingual)
{
    // Writes only when the component exists and the text is not empty, so a prefix such as
    // "Cod.Fisc. " does not end up standing alone.
    const auto set = [&](const char* name, const std::optional<QString>& text, const QString& prefix = QString()) {
        if (auto* c = t.component(L(name)); c && text && !text->isEmpty())
            c->text = prefix + *text;
    };
    const std::optional<QString> fiscal = options.option(L("CODFISCENTE")), vat = options.option(L("PARTIVAENTE"));
    if (!bilingual) {
        if (auto* c = t.component(L("StemmaComune")))
            print::CaricaStemma(options, *c);
        set("LabelComune", print::GetIntestazioneEnteLingue(options, false, &menu).value(0));
        set("IndEnte", options.option(L("INDENTE")));
        set("CodFisc", fiscal, L("Cod.Fisc. "));
        set("PAEnte", vat, L("Partita I.V.A. "));
        return;
    }
    if (auto* c = t.component(L("StemmaComuneBL")))
        print::CaricaStemma(options, *c);
    // Index 0 fills the Italian label and index 1 the German one. With a single name, value(1)
    // yields an empty string, which the setter skips, leaving that label as the template has it.
    const QStringList names = print::GetNomeEnteLingue(options, true, &menu), kinds = print::GetTipoEnteLingue(options, true, &menu);
    set("LabelComuneIta", names.value(0));
    set("LabelComuneDeu", names.value(1));
    set("LabelTipoEnteIta", kinds.value(0));
    set("LabelTipoEnteDeu", kinds.value(1));
    set("IndEnteIta", options.option(L("INDENTE"), QLatin1Char('0')));
    set("IndEnteDeu", options.option(L("INDENTE"), QLatin1Char('1')));
    set("CodFiscIta", fiscal, L("Cod.Fisc. "));
    set("CodFiscDeu", fiscal, L("Steuernr. "));
    set("PAEnteIta", vat, L("Partita I.V.A. "));
    set("PAEnteDeu", vat, L("Mwst. Nr. "));
}

} // namespace corvan::inventory
