#pragma once
// TFramUfficiIPA: the public-administration offices of one subject (the "Uffici IPA" page of the
// register): a grid and the office's code, name and seat, kept through the entity CIUfficiIPA.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
namespace controls {
class TCVEdit;
class TCVwwDBGrid;
}
}

namespace corvan::creditors {

class TFramUfficiIPA : public QWidget {
    Q_OBJECT
public:
    explicit TFramUfficiIPA(QWidget* parent = nullptr);
    ~TFramUfficiIPA() override;

    // Shows the offices of the subject (none for an empty code) with its code and name; the same
    // subject again keeps the grid's position.
    void SetCreditor(const QString& code, const QString& name = QString());
    const QString& Creditor() const { return m_code; }
    int OfficeCount() const;
    // "RICERCA", "INSERIMENTO", "MODIFICA", or "CANCELLA" after a deletion.
    const QString& Mode() const { return m_mode; }
    bool Editing() const { return m_mode == QLatin1String("INSERIMENTO") || m_mode == QLatin1String("MODIFICA"); }
    // Back to "RICERCA" (from "CANCELLA" too) without touching the edits' data.
    void SetSearchMode();

    void Inserimento();
    bool Modifica();
    bool Conferma();
    void Abbandona();
    bool Cancella();

    controls::TCVwwDBGrid* GrdUffici = nullptr;
    controls::TCVEdit* EdtCodUffIPA = nullptr;
    controls::TCVEdit* EdtNomeUff = nullptr;
    controls::TCVEdit* EdtSedeUff = nullptr;
    QLabel* LblCodiceSogg = nullptr;
    QLabel* LblDenominazioneSogg = nullptr;

signals:
    void ModeChanged(const QString& mode);
    // An office was written or deleted.
    void Saved();

private:
    void load();
    bool releaseLock();
    void setMode(const QString& mode);
    QString current(const QString& column) const;

    TCVOraQuery* m_query = nullptr;
    QString m_code;
    QString m_mode = QStringLiteral("RICERCA");
    QString m_lockedNum;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan::creditors
