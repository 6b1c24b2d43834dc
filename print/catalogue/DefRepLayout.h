#pragma once
// The layout part of a catalogue definition as the definitions form edits it: the stored text is
// parsed into groups, detail columns and available columns, and written back from them.

#include <QString>
#include <QStringList>
#include <vector>

namespace corvan::catalogue {

enum class RuoloElemento { Disponibile = 1, Gruppo = 2, Dettaglio = 3 };

struct TElementi {
    QString expression;   // the column's SQL text as in the select list ("Codice")
    QString caption;      // "Etichetta"
    int width = 100;      // "Dimensione"
    bool option = false;  // group: new page; detail: totalled; available: "Opzione"
    QString format;       // format code
    bool available = false;
    bool order = false;   // "Ordina"; always true for groups
    int row = 0;
    RuoloElemento role = RuoloElemento::Dettaglio;
};

struct LayoutDefinizione {
    std::vector<TElementi> groups, details, available; // in grid order
    QString fromPart, wherePart;                         // trimmed, kept for the rebuild
};

inline constexpr int MaxGruppi = 5;

LayoutDefinizione ParseDefinizione(const QString& storedText);
// The stored text written from the layout (the first detail is never totalled).
QString RicostruisciDefinizione(const LayoutDefinizione& layout);

// The name a column orders the report by: its alias, or the expression itself.
QString NomeOrdinamento(const QString& expression);

// "Formattazione": the text shown for a format code, the code of a text, and the choice list.
QString TestoFormato(const QString& code);
QString CodiceFormato(const QString& text);
QStringList ScelteFormato();

} // namespace corvan::catalogue
