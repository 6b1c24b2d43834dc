#pragma once
// "Proprietà" of one user: its data, the validity periods of the user and of its password, type and
// group, the password reset and change, its rights, and in the lower part its personalisations
// (links to responsible officers, desks and consignees, report customisation, visibility query).

#include "core/admin/AdminSupport.h"

#include <QDialog>
#include <QSqlRecord>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvan {
namespace controls {
class TCVEdit;
}

// The fifteen-text update of a user from its stored row, with another group ("0": out of its group).
bool UpdateUserGroup(qint64 userId, const QString& group);

class TFormDlgDettUtenti : public QDialog {
    Q_OBJECT
public:
    // The tabs of the personalisations, in order.
    enum PersTab { TabRespWeb, TabRespCastelletto, TabCasse, TabConsegnatari, TabQuery };

    explicit TFormDlgDettUtenti(qint64 userId, QWidget* parent = nullptr);

    void Carica();
    // Saves; closes on success.
    bool Aggiorna();
    // Asks, resets and shows the one-time password once; answers it (empty when not reset).
    QString RipristinaPassword();
    void CambioPassword();
    void InviaMail();
    // What the group picker does on OK.
    void SetGroup(qint64 group);
    void ScegliGruppo();
    void Permessi();

    const PropertiesRights& rights() const { return m_rights; }

    // --- personalisations
    // Lines of a link tab, as shown.
    QStringList Links(PersTab tab) const;
    // "AGGIUNGI ": opens the tab's dialog; true when a link was added.
    bool AggiungiLink(PersTab tab);
    // "RIMUOVI ": removes the tab's current line without asking.
    bool RimuoviLink(PersTab tab, int line = -1);
    void CaricaPersonalizzazioni();
    // The report-customisation link.
    void StampePersonalizzate();
    bool HasStampePers() const;
    // The visibility query's commands.
    void QueryAggMod();
    bool QueryConferma();
    void QueryAnnulla();
    bool QueryRimuovi();
    bool QueryEditing() const { return m_queryEditing; }

private:
    void updatePwdExpiry();
    void updateUserExpiry();
    void applyRights();
    int fixedTypeIndex() const;
    void groupTextChanged();
    void fillTypes();
    void loadQuery();
    void setQueryEditing(bool on);
    QListWidget* list(PersTab tab) const;

    qint64 m_user;
    QSqlRecord m_row;
    AdminUser m_logged, m_edited;
    PropertiesRights m_rights;
    qint64 m_group = 0;
    int m_typeStart = 3;
    bool m_loading = false;
    bool m_queryEditing = false;
    bool m_queryAnnulla = false; // "ANNULLA" stays usable after a confirmed query

    QGroupBox *m_dati = nullptr, *m_sicurezza = nullptr;
    QLabel* m_banner = nullptr;
    controls::TCVEdit *m_nome = nullptr, *m_descr = nullptr;
    QLineEdit *m_email = nullptr, *m_dominio = nullptr, *m_mailUser = nullptr, *m_mailPwd = nullptr;
    QCheckBox* m_insAut = nullptr;
    QCheckBox *m_scadUtente = nullptr, *m_scadPwd = nullptr, *m_richiedi = nullptr;
    QLineEdit *m_ultimoAccesso = nullptr, *m_scadenzaUtente = nullptr;
    QLineEdit *m_rinnovo = nullptr, *m_scadenza = nullptr;
    QComboBox *m_mesi = nullptr, *m_tipo = nullptr;
    QLineEdit* m_gruppo = nullptr;
    QPushButton *m_btnGruppo = nullptr, *m_inviaMail = nullptr, *m_ripristina = nullptr, *m_cambio = nullptr, *m_permessi = nullptr,
                *m_aggiorna = nullptr, *m_esci = nullptr;

    QLabel* m_linkStampe = nullptr;
    QCheckBox* m_chkStampe = nullptr;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_lists[4] = {};
    QList<QVariant> m_ids[4]; // IDUTENTEPERS of each line
    QPushButton* m_add[4] = {};
    QPushButton* m_remove[4] = {};
    QPlainTextEdit* m_query = nullptr;
    QPushButton *m_qAggMod = nullptr, *m_qRimuovi = nullptr, *m_qConferma = nullptr, *m_qAnnulla = nullptr;
protected:
    // Sets the captions again in the language now loaded (also on a language change).
    virtual void retranslateUi();
    void changeEvent(QEvent* event) override;
};

} // namespace corvan
