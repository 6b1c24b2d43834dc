#pragma once
// TFormDlgDateEC ("Date Contabilità Economica"): the period of economic competence of one collection
// order (kind 0), payment order (kind 1) or invoice (kind 8), written by the kind's stored function
// while the calling form holds the document. The server checks the dates.

#include "core/forms/AttributeDialog.h"

class QLabel;

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::economic {

class TFormDlgDateEC : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The dates "dd/mm/yyyy" or empty; 1 after a successful update (the dates written back), 2 after "Annulla".
    static int ShowForm(const QString& documentId, QString& start, QString& end, int kind);

    TFormDlgDateEC(const QString& documentId, int kind, QWidget* parent = nullptr);
    // Writes the dates; false (the dialog stays open) when the kind is unknown or the server refuses.
    bool Conferma();

    controls::TCVDBDateTime *EdtDataInizio = nullptr, *EdtDataFine = nullptr;
    QLabel *LblDataInizio = nullptr, *LblDataFine = nullptr;

protected:
    void retranslateUi() override;

private:
    QString m_id;
    int m_kind;
};

} // namespace corvan::economic
