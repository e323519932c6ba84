#include "core/CKThreadName.h"

#include <pthread.h>

void CKThreadName::SetOwn(const std::string& name)
{
    // Naming only helps to tell threads apart: a refusal changes nothing else.
    pthread_setname_np(pthread_self(), name.substr(0, kMaxLength).c_str());
}
