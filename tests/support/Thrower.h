#pragma once
// An object whose handling of a user event (QEvent::User) fails as nothing
// in the program expects: it throws an AppException ("boom", 7).

#include "core/AppException.h"

#include <QEvent>
#include <QObject>

class Thrower : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw AppException(QStringLiteral("boom"), 7);
        return QObject::event(e);
    }
};
