#pragma once

// Sets an observable field and announces the change, only when the value really changes, so
// bound views refresh once per change.
template <typename T, typename Notify>
void assignField(T &field, const T &value, Notify notify)
{
    if (field == value)
        return;
    field = value;
    notify();
}
