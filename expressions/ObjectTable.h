#pragma once
// Object references of formulas are small integers that index this table. A handle whose object has
// gone (or was never issued) resolves to nothing, so a stale or forged number cannot reach memory.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace corvan::expr {

class TEPClass;

class ObjectTable {
public:
    static ObjectTable& instance();
    ~ObjectTable();

    // The handle of a live object (the same handle each time); 0 for nullptr.
    std::int32_t handleFor(QObject* object);
    // Takes ownership: the object lives until released (a script's Free) or the process ends.
    std::int32_t adopt(QObject* object);
    // The handle of a registered class reference.
    std::int32_t handleForClass(TEPClass* cls);

    QObject* object(std::int32_t handle) const;
    TEPClass* classRef(std::int32_t handle) const;
    bool isClass(std::int32_t handle) const { return classRef(handle) != nullptr; }
    // Frees an object the table owns; an object owned elsewhere is only forgotten.
    void release(std::int32_t handle);
    // A class registry going away drops its class handles.
    void forgetClass(TEPClass* cls);

private:
    struct Entry {
        QPointer<QObject> object;
        TEPClass* cls = nullptr;
        bool owned = false;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries{Entry{}}; // index 0 is "no object"
    std::unordered_map<const void*, std::int32_t> m_byAddress;
};

} // namespace corvan::expr
