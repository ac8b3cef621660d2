// A fresh framework context, current while the object lives, so that a
// test starts from nothing an earlier test left. A test drops it before
// the platform stops: what it still holds is deleted while windows can be.
#pragma once

#include <optional>

#include "screen/FrameworkContext.h"

class FreshContext final {
public:
    FrameworkContext& Get() { return m_context; }
    const FrameworkContext& Get() const { return m_context; }

private:
    FrameworkContext m_context;
    CurrentContext m_current{m_context};
};

// A fresh context for each run of a test, made by Renew and dropped by
// Drop; each one gets the message listener the test asked for.
class RenewableContext final {
public:
    void Renew() {
        m_context.reset();
        m_context.emplace();
        m_context->Get().messageListener = m_listener;
    }
    void Drop() { m_context.reset(); }
    void Listen(MessageListener listener) {
        m_listener = listener;
        if (m_context) m_context->Get().messageListener = listener;
    }
    FrameworkContext& Get() { return m_context->Get(); }

private:
    std::optional<FreshContext> m_context;
    MessageListener m_listener = nullptr;
};
