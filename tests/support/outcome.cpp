#include "outcome.h"

namespace Support {

QString describe(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const GeneralFailure &f) {
        return QStringLiteral("general: ") + f.message();
    } catch (const FormatFailure &f) {
        return QStringLiteral("format: ") + f.message();
    } catch (const ArgumentFailure &f) {
        return QStringLiteral("argument: ") + f.rejectedValue();
    } catch (const TimeoutFailure &) {
        return QStringLiteral("timeout");
    } catch (const StateFailure &f) {
        return QStringLiteral("state: ") + f.message();
    } catch (const TransportFailure &f) {
        return QStringLiteral("transport: ") + f.message();
    } catch (const PartnerAccessDenied &) {
        return QStringLiteral("denied");
    } catch (const EntityProfileFailure &f) {
        return QStringLiteral("profile: ") + f.code();
    } catch (const Failure &f) {
        return QStringLiteral("failure: ") + f.message();
    } catch (const std::exception &e) {
        return QStringLiteral("exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

} // namespace Support
