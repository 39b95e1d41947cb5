#pragma once

#include "calvora_simulator.h"

#include <QObject>

class WireTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void signInAnswersTheSessionFields();
    void refusals_data();
    void refusals();
    void partnerChecksNeedThePartnerSession();
    void escapedValuesArriveUnescaped();
    void adminEndpoint();
    void endingSessions();
    void misbehaviourOnTheWire();
    void scenarioFile();

private:
    QByteArray signIn(const QByteArray &email, const QByteArray &password);
    CalvoraSimulator m_sim;
};
