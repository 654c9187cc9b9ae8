/*
 * Lists the fields of a plain data record for the engine under their member names; it adds no
 * behaviour.
 */
#include "menu/sample_values_record.h"

#include "platform/engine/registry.h"

KICKSTAND_COMPONENT(TestClass) {
    c.field("myString", &TestClass::myString)
        .field("go", &TestClass::go)
        .field("go_id", &TestClass::go_id)
        .field("somePosition", &TestClass::somePosition)
        .field("color", &TestClass::color)
        .field("myArray", &TestClass::myArray);
}
