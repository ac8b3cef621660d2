#include "convert/ListConverter.h"

#include "support/memory.h"

WorkBuffers* ListConverter::Buffers() {
    if (m_buffers == nullptr) {
        m_buffers = static_cast<WorkBuffers*>(AllocZeroed(static_cast<std::int32_t>(sizeof(WorkBuffers))));
    }
    return m_buffers;
}

ListConverter::~ListConverter() { FreeZeroed(m_buffers); }
