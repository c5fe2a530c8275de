#pragma once
// Work a window started that goes on after the click (a zoom video being
// written from its view): the window counts it as unsaved work, asks before
// a close cancels it, and goes once it has ended. The work uses a copy of
// the view, never the window.

#include <QObject>
#include <QString>

class TWindowTask : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool Running() const = 0;
    // What is under way, for lists of unsaved work ("ズーム動画を書き出し中").
    virtual QString Doing() const = 0;
    // Stops the work; ended() follows once it has stopped.
    virtual void Cancel() = 0;

signals:
    // The work has ended: done, cancelled or failed (its message shown).
    void ended();
};
