// How the controls tell the accessibility layer what they are: BWCC's
// shades carry their caption, and a control without text of its own is
// named by the caption of the group it sits in.
#pragma once

class QWidget;

namespace win::toolkit {

// On every shade: its caption ("" for none).
constexpr const char* ShadeProperty = "tickwell.shadeCaption";
// On the shades that are lines, not boxes.
constexpr const char* ShadeLineProperty = "tickwell.shadeLine";

// Names the control by the caption of the titled shade around it, if any;
// the shades must be there already (a template lists them first).
void NameByCaption(QWidget* control);

} // namespace win::toolkit
