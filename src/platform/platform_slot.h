#pragma once

// Where a platform service is found: the real implementation, made on first use and kept to the end of
// the process, unless a test has put another in its place.
template<typename Interface> struct PlatformSlot
{
    static inline Interface *replacement = nullptr;

    template<typename Real> static Interface &get()
    {
        if (replacement)
            return *replacement;
        static Real real;
        return real;
    }
};
