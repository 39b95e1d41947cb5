#include "service/service_watch.h"

ServiceWatch &ServiceWatch::instance()
{
    static ServiceWatch watch;
    return watch;
}

void ServiceWatch::reportAnswered()
{
    emit answered();
}

void ServiceWatch::reportUnreachable()
{
    emit unreachable();
}

void ServiceWatch::reportSessionRefused(const QString &sessao)
{
    emit sessionRefused(sessao);
}
