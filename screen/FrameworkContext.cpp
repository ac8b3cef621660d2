#include "screen/FrameworkContext.h"

#include <cassert>

#include "screen/Screen.h"
#include "objects/FontObject.h"
#include "objects/PictureObject.h"

namespace {

FrameworkContext* g_current = nullptr;

constexpr std::int16_t RegistryGrowth = 16;
constexpr std::int16_t TableGrowth = 16;

// The program's own context. It is never destroyed, so no screen, font or
// picture is deleted after the platform has gone at exit; shut-down
// empties it.
FrameworkContext& ProgramContext() {
    static FrameworkContext& program = *new FrameworkContext;
    return program;
}

void MakeCurrent(FrameworkContext& context) { g_current = &context; }

// Current before main, so that the first call of the program finds it.
const bool g_programIsCurrent = (MakeCurrent(ProgramContext()), true);

}  // namespace

FrameworkContext::FrameworkContext()
    : modalStack(RegistryGrowth), fonts(TableGrowth), pictures(TableGrowth), screens(RegistryGrowth) {}

FrameworkContext::~FrameworkContext() {
    // The scope that made it current ends first.
    assert(g_current != this);
    // A screen that is deleted still asks the framework; it finds this context.
    const CurrentContext current(*this);
    screens.DeleteAll();
    pictures.DeleteAll();
    fonts.DeleteAll();
}

FrameworkContext& ScrContext() { return *g_current; }

CurrentContext::CurrentContext(FrameworkContext& context) : m_previous(g_current) { MakeCurrent(context); }

CurrentContext::~CurrentContext() { MakeCurrent(*m_previous); }
