#pragma once
// TFormVincDest: the destinations (a numbered, described purpose with an optional type), kept
// through the entity "CFDestinazioni" of "pkContCap" and printed ("RptVincDest.rtm"). The number of a
// new destination comes from the database.

#include "core/table/FormTable.h"

namespace corvan {
namespace controls {
class TCVDBLookupCombo;
class TCVEdit;
}
}

namespace corvan::budget {

class TDMTabBase;

class TFormVincDest : public table::TFormTable {
    Q_OBJECT
public:
    explicit TFormVincDest(QWidget* parent = nullptr);
    ~TFormVincDest() override;

    static void ShowForm(const QString& caption, const QString& user, const QString& rights);
    void Open();
    void Stampa();

    TDMTabBase* DM() const { return m_dm; }
    controls::TCVEdit* EdtCodDest = nullptr;
    controls::TCVEdit* EdtDesDest = nullptr;
    controls::TCVDBLookupCombo* CmbTipoDest = nullptr;
    QToolButton* BtnDel = nullptr;

protected:
    void UpdateControls() override;
    void done(int result) override;

private:
    TDMTabBase* m_dm = nullptr;
};

} // namespace corvan::budget
