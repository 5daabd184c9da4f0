/*
 * Builds a static table once, expanding QM_ALL_TEXTS with a macro that makes one Entry per text
 * constant.
 */
#include "core/TextStrings.h"

namespace TextStrings {

const std::vector<Entry>& all()
{
#define QM_TEXT_ENTRY(Module, Name, Default)                                                       \
    {#Module "." #Name, QStringLiteral(Default), &Module::Name},
    static const std::vector<Entry> entries{QM_ALL_TEXTS(QM_TEXT_ENTRY)};
#undef QM_TEXT_ENTRY
    return entries;
}

} // namespace TextStrings
