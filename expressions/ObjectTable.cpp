/*
 * Hands out integer handles for objects and registered classes and turns them back into pointers.
 * Entries are only appended or blanked, so a number is not issued twice, while the address map
 * finds the existing handle of a pointer. One mutex guards both containers.
 */
#include "expressions/ObjectTable.h"

namespace corvan::expr {

ObjectTable& ObjectTable::instance()
{
    static ObjectTable table;
    return table;
}

ObjectTable::~ObjectTable()
{
    // objects that scripts created and never freed
    for (Entry& e : m_entries)
        if (e.owned && e.object) delete e.object.data();
}

std::int32_t ObjectTable::handleFor(QObject* object)
{
    if (!object) return 0;
    std::lock_guard lock(m_mutex);
    auto it = m_byAddress.find(object);
    if (it != m_byAddress.end()) {
        Entry& e = m_entries[std::size_t(it->second)];
        if (e.object == object) return it->second;
        m_byAddress.erase(it); // the address was reused by a new object: a new handle
    }
    Entry e;
    e.object = object;
    m_entries.push_back(e);
    auto h = std::int32_t(m_entries.size() - 1);
    m_byAddress[object] = h;
    return h;
}

std::int32_t ObjectTable::adopt(QObject* object)
{
    // handleFor takes the same non-recursive mutex, so it must finish before the lock below.
    std::int32_t h = handleFor(object);
    std::lock_guard lock(m_mutex);
    if (h > 0) m_entries[std::size_t(h)].owned = true;
    return h;
}

std::int32_t ObjectTable::handleForClass(TEPClass* cls)
{
    if (!cls) return 0;
    std::lock_guard lock(m_mutex);
    auto it = m_byAddress.find(cls);
    // The class is compared too, because the map may still lead to a blanked entry; a new handle
    // is then made.
    if (it != m_byAddress.end() && m_entries[std::size_t(it->second)].cls == cls) return it->second;
    Entry e;
    e.cls = cls;
    m_entries.push_back(e);
    auto h = std::int32_t(m_entries.size() - 1);
    m_byAddress[cls] = h;
    return h;
}

QObject* ObjectTable::object(std::int32_t handle) const
{
    std::lock_guard lock(m_mutex);
    if (handle <= 0 || std::size_t(handle) >= m_entries.size()) return nullptr;
    return m_entries[std::size_t(handle)].object.data();
}

TEPClass* ObjectTable::classRef(std::int32_t handle) const
{
    std::lock_guard lock(m_mutex);
    if (handle <= 0 || std::size_t(handle) >= m_entries.size()) return nullptr;
    return m_entries[std::size_t(handle)].cls;
}

void ObjectTable::release(std::int32_t handle)
{
    // The delete waits until the lock is gone, since a destructor may call back into the table.
    QObject* toDelete = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (handle <= 0 || std::size_t(handle) >= m_entries.size()) return;
        Entry& e = m_entries[std::size_t(handle)];
        if (e.owned) toDelete = e.object.data();
        if (e.object) m_byAddress.erase(e.object.data());
        e = Entry{};
    }
    delete toDelete;
}

void ObjectTable::forgetClass(TEPClass* cls)
{
    std::lock_guard lock(m_mutex);
    auto it = m_byAddress.find(cls);
    if (it == m_byAddress.end()) return;
    // The entry is blanked rather than removed, because removal would shift the handles behind it.
    if (m_entries[std::size_t(it->second)].cls == cls) m_entries[std::size_t(it->second)] = Entry{};
    m_byAddress.erase(it);
}

} // namespace corvan::expr
