#pragma once
// TFramUfficiIPA: the public-administration offices of one subject (the "Uffici IPA" page of the
// register): a grid and the office's code, name and seat, kept through the entity CIUfficiIPA.

#include <QString>
#include <QWidget>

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

    // Shows the offices of the subject (none for an empty code).
    void SetCreditor(const QString& code);
    const QString& Creditor() const { return m_code; }
    int OfficeCount() const;
    // "RICERCA", "INSERIMENTO", "MODIFICA".
    const QString& Mode() const { return m_mode; }
    bool Editing() const { return m_mode != QLatin1String("RICERCA"); }

    void Inserimento();
    bool Modifica();
    bool Conferma();
    void Abbandona();
    bool Cancella();

    controls::TCVwwDBGrid* GrdUffici = nullptr;
    controls::TCVEdit* EdtCodUffIPA = nullptr;
    controls::TCVEdit* EdtNomeUff = nullptr;
    controls::TCVEdit* EdtSedeUff = nullptr;

private:
    void load();
    void setMode(const QString& mode);
    QString current(const QString& column) const;

    TCVOraQuery* m_query = nullptr;
    QString m_code;
    QString m_mode = QStringLiteral("RICERCA");
    QString m_lockedNum;
};

} // namespace corvan::creditors
