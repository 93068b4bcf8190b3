#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGHUP, SIGINT and SIGQUIT arrive as a Qt signal in the event loop. The
// handler only writes the signal's number into a socket pair (async-signal-
// safe); the loop reads it and emits Received. One instance per program.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void Received(int signalNumber);

private:
    void ReadPending();

    QSocketNotifier* m_notifier = nullptr;
};
