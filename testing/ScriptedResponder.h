#pragma once
// A message-box responder for tests: records every box and answers from a script, in order.
// With the script exhausted it answers as Enter would. Installed for its lifetime.

#include "base/MsgDlg.h"
#include <QList>
#include <QString>

namespace corvan::testing {

class ScriptedResponder final : public IMsgResponder {
public:
    explicit ScriptedResponder(QList<int> answers = {});
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    int answer(const MsgRequest& request) override;

    void push(int answer) { m_answers.append(answer); }
    const QList<MsgRequest>& boxes() const { return m_boxes; }
    int count() const { return m_boxes.size(); }
    const MsgRequest& last() const { return m_boxes.last(); }
    void clear() { m_boxes.clear(); }

private:
    QList<int> m_answers;
    QList<MsgRequest> m_boxes;
    IMsgResponder* m_previous = nullptr;
};

} // namespace corvan::testing
