#pragma once
// Registers the UI component types (Canvas, RectTransform, Image, Text, Button, ...), their enums and the
// callback record with the engine.
namespace eng {
void registerUiTypes();
}
