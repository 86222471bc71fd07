/*
 * Empty polymorphic base for view models; its virtual destructor allows deletion through a base
 * pointer.
 */
#pragma once

namespace zidedova {

class BaseViewModel {
public:
    BaseViewModel() = default;
    virtual ~BaseViewModel() = default;
};

}  // namespace zidedova
