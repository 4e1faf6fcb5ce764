#pragma once
// The enabled components of one render type (cameras, renderers, lights), kept in the order they were
// enabled, so the renderer finds them without walking every object.
#include <algorithm>
#include <vector>

namespace eng::detail {

template <class T>
std::vector<T*>& enabledList() {
    static std::vector<T*> list;
    return list;
}

template <class T>
void addEnabled(T* item) {
    enabledList<T>().push_back(item);
}

template <class T>
void removeEnabled(T* item) {
    auto& list = enabledList<T>();
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace eng::detail
