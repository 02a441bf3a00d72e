#pragma once

#include "Control.h"

// A box that holds other controls; it can be collapsed (drawn at no height) without being
// hidden, as the wizard's lists are.
class GroupControl : public Control
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Controls belong to their screen")
    Q_PROPERTY(bool expanded READ isExpanded WRITE setExpanded NOTIFY expandedChanged FINAL)

public:
    explicit GroupControl(const QString &name, QObject *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    void expand() { setExpanded(true); }
    void collapse() { setExpanded(false); }

    Q_INVOKABLE void tap();

signals:
    void clicked();
    void expandedChanged();

private:
    bool m_expanded = true;
};
