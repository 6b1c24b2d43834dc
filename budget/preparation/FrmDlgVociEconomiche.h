#pragma once
// TFormDlgVociEconomiche: after the copy of the plan of 2002, the plan's chapters from 2003 on whose
// economic item the classification of 2003 assigns anew, read-only, with their export to a file.

#include <QDialog>

class QAction;
class QMenu;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVwwDBGrid;
}
} // namespace corvan

namespace corvan::budget {

class TFormDlgVociEconomiche : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgVociEconomiche(QWidget* parent = nullptr);
    ~TFormDlgVociEconomiche() override;
    static void ShowForm();
    void Open();

    TCVOraQuery* QVociEc = nullptr;
    controls::TCVwwDBGrid* VociEconomiche = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* Html = nullptr;
    QAction* Excel = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    TDataSource* m_source = nullptr;
};

} // namespace corvan::budget
