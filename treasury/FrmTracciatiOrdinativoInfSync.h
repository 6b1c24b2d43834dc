#pragma once
// TFSyncParvenda: the synchronisation of the orders with the outside payment-flow product, which the
// register of electronic order flows holds (hidden) and runs in the product's variant. The product's
// library (platform/payflow) updates the states of the orders in the body's database itself.

#include <QWidget>

namespace corvan {
class TCVOraSession;
}

namespace corvan::treasury {

class TFSyncParvenda : public QWidget {
    Q_OBJECT
public:
    explicit TFSyncParvenda(QWidget* parent = nullptr);

    // The session whose database the library is told about.
    void SetSession(TCVOraSession* session) { m_session = session; }

    // Option DTASYNCMIRAVESCO, the library and its entry, then the call; every failure is said in a
    // message and leaves the database untouched. True when the library was called.
    bool Sincronizza();

private:
    TCVOraSession* m_session = nullptr;
};

} // namespace corvan::treasury
