/*
 * Tells the engine's type registry which UI enums, records and components there are and which of
 * their members have names. Enums and the callback record come first, then the components, with
 * Graphic ahead of the types that name it as their base. A member without an entry here gets no
 * name from this function. The strings are separate from the C++ names, so renaming a member does
 * not rename its entry.
 */
#include "platform/ui/ui_registration.h"

#include "platform/scene/type_info.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/outline.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/widgets.h"

namespace eng {

void registerUiTypes() {
    // Names are paired with enumerators explicitly, so a value does not depend on its place in the
    // list; an enumerator added to one of these enums needs its own pair here.
    registerEnum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                      {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    registerEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    registerEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                            {"Vertical", FillMethod::Vertical},
                                            {"Radial360", FillMethod::Radial360}});
    registerEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                            {"UpperCenter", TextAnchor::UpperCenter},
                                            {"UpperRight", TextAnchor::UpperRight},
                                            {"MiddleLeft", TextAnchor::MiddleLeft},
                                            {"MiddleCenter", TextAnchor::MiddleCenter},
                                            {"MiddleRight", TextAnchor::MiddleRight},
                                            {"LowerLeft", TextAnchor::LowerLeft},
                                            {"LowerCenter", TextAnchor::LowerCenter},
                                            {"LowerRight", TextAnchor::LowerRight}});
    registerEnum<SliderDirection>("SliderDirection", {{"LeftToRight", SliderDirection::LeftToRight},
                                                      {"RightToLeft", SliderDirection::RightToLeft},
                                                      {"BottomToTop", SliderDirection::BottomToTop},
                                                      {"TopToBottom", SliderDirection::TopToBottom}});
    registerEnum<UiStencilCompare>("UiStencilCompare", {{"Equal", UiStencilCompare::Equal},
                                                        {"NotEqual", UiStencilCompare::NotEqual},
                                                        {"Always", UiStencilCompare::Always}});
    // The UiCallback record below has one argument slot for each kind but None, so a new kind that
    // carries a value touches both lists.
    registerEnum<UiArgKind>("UiArgKind", {{"None", UiArgKind::None},
                                          {"Bool", UiArgKind::Bool},
                                          {"Int", UiArgKind::Int},
                                          {"Float", UiArgKind::Float},
                                          {"String", UiArgKind::String},
                                          {"Object", UiArgKind::Object}});
    registerRecord<UiCallback>("UiCallback")
        .field<&UiCallback::target>("target")
        .field<&UiCallback::method>("method")
        .field<&UiCallback::argument>("argument")
        .field<&UiCallback::boolArgument>("boolArgument")
        .field<&UiCallback::intArgument>("intArgument")
        .field<&UiCallback::floatArgument>("floatArgument")
        .field<&UiCallback::stringArgument>("stringArgument")
        .field<&UiCallback::objectArgument>("objectArgument");

    // A lower sortOrder is laid out earlier and so drawn beneath; canvases with equal values keep
    // the order they were found in. Layout sorts only the outermost canvases, as nested ones are
    // placed within their parent's tree.
    registerType<Canvas>("Canvas").field<&Canvas::sortOrder>("sortOrder");
    // Layout asks this component for the canvas scale; without an enabled one it uses 1, so one
    // canvas unit is one pixel.
    registerType<CanvasScaler>("CanvasScaler")
        .field<&CanvasScaler::uiScaleMode>("uiScaleMode")
        .field<&CanvasScaler::scaleFactor>("scaleFactor")
        .field<&CanvasScaler::referenceResolution>("referenceResolution")
        .field<&CanvasScaler::matchWidthOrHeight>("matchWidthOrHeight");
    // alpha multiplies down the tree, so 0.5 within 0.5 gives 0.25. blocksRaycasts set to false on
    // an enabled group stops hits for everything below it, whatever the inner groups say.
    registerType<CanvasGroup>("CanvasGroup")
        .field<&CanvasGroup::alpha>("alpha")
        .field<&CanvasGroup::interactable>("interactable")
        .field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
    registerType<SafeArea>("SafeArea");
    // With showMaskGraphic off the object's graphics are hidden, yet its shape still masks the
    // children.
    registerType<Mask>("Mask").field<&Mask::showMaskGraphic>("showMaskGraphic").field<&Mask::inverted>("inverted");
    // These are stored inputs of layout. The rectangles and scale handed to setLayout are worked
    // out anew on each layout and have no entries.
    registerType<RectTransform>("RectTransform")
        .field<&RectTransform::anchorMin>("anchorMin")
        .field<&RectTransform::anchorMax>("anchorMax")
        .field<&RectTransform::pivot>("pivot")
        .field<&RectTransform::anchoredPosition>("anchoredPosition")
        .field<&RectTransform::sizeDelta>("sizeDelta");

    // Image, RawImage and Text name this type as their base and do not list its three fields
    // again.
    registerType<Graphic>("Graphic")
        .field<&Graphic::color>("color")
        .field<&Graphic::raycastTarget>("raycastTarget")
        .field<&Graphic::stencilCompare>("stencilCompare");
    // This component applies to each graphic on its object. Text has an effectColor and
    // effectDistance of its own, which affect only its letters, so the two can be set apart.
    registerType<Outline>("Outline").field<&Outline::effectColor>("effectColor").field<&Outline::effectDistance>("effectDistance");
    // Two names differ from their members: type is registered as imageType, and fillAmount_ as
    // fillAmount.
    registerType<Image>("Image")
        .base<Graphic>()
        .field<&Image::sprite>("sprite")
        .field<&Image::type>("imageType")  // "type" names the component in scene data
        .field<&Image::fillMethod>("fillMethod")
        .field<&Image::fillOrigin>("fillOrigin")
        .field<&Image::fillClockwise>("fillClockwise")
        .field<&Image::fillAmount_>("fillAmount");
    registerType<RawImage>("RawImage").base<Graphic>().field<&RawImage::uvRect>("uvRect");
    // visibleCharacters, which drawing reads to cut the text short, has no entry in this list.
    registerType<Text>("Text")
        .base<Graphic>()
        .field<&Text::text>("text")
        .field<&Text::fontSize>("fontSize")
        .field<&Text::alignment>("alignment")
        .field<&Text::wrap>("wrap")
        .field<&Text::lineSpacing>("lineSpacing")
        .field<&Text::richText>("richText")
        .field<&Text::outline>("outline")
        .field<&Text::shadow>("shadow")
        .field<&Text::effectColor>("effectColor")
        .field<&Text::effectDistance>("effectDistance");

    // Button, Toggle and Slider name no common base here, so interactable is listed for each of
    // them.
    registerType<Button>("Button").field<&Button::interactable>("interactable").field<&Button::onClick>("onClick");
    registerType<Toggle>("Toggle")
        .field<&Toggle::interactable>("interactable")
        .field<&Toggle::isOn_>("isOn")
        .field<&Toggle::graphic>("graphic")
        .field<&Toggle::onValueChanged>("onValueChanged");
    // value stands for the stored member value_, as isOn does for isOn_ in Toggle: the entry names
    // the data itself and not a setter.
    registerType<Slider>("Slider")
        .field<&Slider::interactable>("interactable")
        .field<&Slider::minValue>("minValue")
        .field<&Slider::maxValue>("maxValue")
        .field<&Slider::wholeNumbers>("wholeNumbers")
        .field<&Slider::direction>("direction")
        .field<&Slider::fillRect>("fillRect")
        .field<&Slider::handleRect>("handleRect")
        .field<&Slider::value_>("value")
        .field<&Slider::onValueChanged>("onValueChanged");
}

}  // namespace eng
