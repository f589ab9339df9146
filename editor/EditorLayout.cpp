/*
 * Places the editor's children at fixed pixel positions and paints the stored background image
 * behind them. resized runs the section layouts in turn (header, main panel, info panel, advanced
 * panel, tuning panel), then calls showTuningPage once all bounds are set, and finally stretches
 * the bypass overlay and any open modal over the editor. The tuning panel holds several pages
 * whose knobs are given the same coordinates, so a knob's place only makes sense together with the
 * page that shows it. The tables below fix which knobs each tuning page places and in what order;
 * the pixel positions are computed from a cell or an index.
 */
#include "editor/TORBAPAudioProcessorEditor.h"

namespace
{
// Header buttons sit 15 px from the top and are 34 px tall; headerBand is the height of the header
// strip, and the bypass overlay starts below it.
constexpr int headerY = 15;
constexpr int headerHeight = 34;
constexpr int headerBand = 64;

/** A cell of the tuning grid of pages P0 to P2: knobs 64 px wide with 16 px between them from
    x 16, rows 104 px apart from y 48 (the knob, its caption 2 px below it, 22 px to the next
    row). */
struct GridCell
{
    // The knob this cell places; the 19 entries cover the three grid pages.
    TuningValue value;
    // Column and row count cells, not pixels: column 2, row 1 gives x = 16 + 80 × 2 = 176 and y =
    // 48 + 104 × 1 = 152.
    int column;
    int row;
};

// Cells repeat across entries (column 0, row 0 appears three times), and layoutTuningPanel places
// the knobs in this table's order.
constexpr std::array<GridCell, 19> gridCells {{
    { TuningValue::shellDb, 0, 0 },
    { TuningValue::releaseMs, 0, 0 },
    { TuningValue::releaseShapePct, 1, 0 },
    { TuningValue::cutHz, 2, 0 },
    { TuningValue::debleedReleaseMs, 3, 0 },
    { TuningValue::retriggerMs, 4, 0 },
    { TuningValue::strTrimPct, 4, 1 },
    { TuningValue::cymbalBiasPct, 0, 1 },
    { TuningValue::hfExpPct, 1, 1 },
    { TuningValue::waveThicknessPx, 2, 1 },
    { TuningValue::waveRoundnessPct, 3, 1 },
    { TuningValue::retainRejectPct, 0, 0 },
    { TuningValue::sidechainBiasPct, 1, 0 },
    { TuningValue::snareBodyPct, 2, 0 },
    { TuningValue::snareCrackPct, 3, 0 },
    { TuningValue::subVetoPct, 0, 1 },
    { TuningValue::onsetReqPct, 1, 1 },
    { TuningValue::eventConfirmMs, 2, 1 },
    { TuningValue::decayWeightPct, 3, 1 },
}};

/** The drum pages P4 to P6: knobs 58 px wide, six to a row, 70 px apart. */
constexpr std::array<TuningValue, 8> kickPage {
    TuningValue::kickBodyHz, TuningValue::kickBodyDb, TuningValue::kickSnareHz, TuningValue::kickSnareMixDb,
    TuningValue::kickSnareLiveDb, TuningValue::kickTomHz, TuningValue::kickTomMixDb, TuningValue::kickTomLiveDb
};
// Ten entries: with six to a row, the last four form a second row.
constexpr std::array<TuningValue, 10> snarePage {
    TuningValue::snareBodyHz, TuningValue::snareBodyDb, TuningValue::snareCrackHz, TuningValue::snareCrackDb,
    TuningValue::snareKickHz, TuningValue::snareKickMixDb, TuningValue::snareKickLiveDb, TuningValue::snareTomHz,
    TuningValue::snareTomMixDb, TuningValue::snareTomLiveDb
};
constexpr std::array<TuningValue, 8> tomPage {
    TuningValue::tomBodyHz, TuningValue::tomBodyDb, TuningValue::tomSnareHz, TuningValue::tomSnareMixDb,
    TuningValue::tomSnareLiveDb, TuningValue::tomKickHz, TuningValue::tomKickMixDb, TuningValue::tomKickLiveDb
};
} // namespace

//==============================================================================
void TORBAPAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The background carries every static caption and card; the controls draw themselves.
    if (backgroundImage.isValid())
        g.drawImage (backgroundImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// showTuningPage is called after every section layout, so it acts on the bounds just set.
void TORBAPAudioProcessorEditor::resized()
{
    // The underlay spans the whole editor, not just the header, and is repainted at once so a size
    // change redraws it.
    headerUnderlay.setBounds (0, 0, getWidth(), getHeight());
    headerUnderlay.repaint();

    layoutHeader();
    layoutMainPanel();
    layoutInfoPanel();
    layoutAdvancedPanel();
    layoutTuningPanel();

    showTuningPage();

    // The overlay covers everything below the header band; jmax keeps its height at 0 rather than
    // negative when the editor is shorter than 64 px.
    bypassOverlay.setBounds (0, headerBand, getWidth(), juce::jmax (0, getHeight() - headerBand));

    // Only the top modal is stretched over the full editor, and it is raised again so the children
    // laid out above do not cover it.
    if (auto* top = getTopModal(); hasModal() && top != nullptr)
    {
        top->setBounds (getLocalBounds());
        bringTopModalToFront();
    }
}

//==============================================================================
void TORBAPAudioProcessorEditor::layoutHeader()
{
    // From the right edge inwards, each button placed against the one before it.
    previousPresetButton.setBounds (172, headerY, 34, headerHeight);
    // With a width of 880, for example, bypass sits at 782, the advanced toggle at 736, B at 690,
    // A at 656 (touching B, since 656 + 34 = 690) and the next arrow at 610; the 12 px gaps come
    // from 46 − 34.
    bypassButton.setBounds (getWidth() - 98, headerY, 50, headerHeight);
    advancedToggle.setBounds (bypassButton.getX() - 46, headerY, 34, headerHeight);
    slotBButton.setBounds (advancedToggle.getX() - 46, headerY, 34, headerHeight);
    slotAButton.setBounds (slotBButton.getX() - 34, headerY, 34, headerHeight);
    nextPresetButton.setBounds (slotAButton.getX() - 46, headerY, 34, headerHeight);
    // The display starts where the previous arrow ends (172 + 34 = 206) and stretches to the next
    // arrow, so its width follows the editor's: at 880 px it is 610 − 206 = 404 px wide.
    presetDisplay.setBounds (206, headerY, nextPresetButton.getX() - 206, headerHeight);
}

void TORBAPAudioProcessorEditor::layoutMainPanel()
{
    // These positions are fixed and do not follow the editor's size; only the dismiss overlay
    // below uses getWidth and getHeight.
    reductionKnob.setBounds (56, 224, 128, 128);
    tailKnob.setBounds (216, 224, 128, 128);
    inKnob.setBounds (48, 112, 64, 64);
    debleedKnob.setBounds (128, 112, 64, 64);
    holdKnob.setBounds (208, 112, 64, 64);
    outKnob.setBounds (288, 112, 64, 64);

    thresholdThumb.setBounds (392, 144, 32, 240);

    basicButton.setBounds (456, 112, 64, 32);
    kickButton.setBounds (520, 112, 64, 32);
    snareButton.setBounds (584, 112, 64, 32);
    tomsButton.setBounds (648, 112, 64, 32);

    waveformDisplay.setBounds (432, 144, 304, 224);

    // The hit area lies inside the header band, y 0 to 64.
    panelToggleHitbox.setBounds (32, 0, 128, 64);
    // Sized to the whole editor on every resize, so it still covers everything after a size
    // change.
    panelDismissOverlay.setBounds (0, 0, getWidth(), getHeight());
}

void TORBAPAudioProcessorEditor::layoutInfoPanel()
{
    // The three buttons are children of infoPanel, added in setupPanelControls, so their
    // coordinates are inside the panel.
    infoPanel.setBounds (8, 72, 240, 288);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);
}

void TORBAPAudioProcessorEditor::layoutAdvancedPanel()
{
    // The children below use coordinates inside advancedPanel: the LPF knob at (32, 48) appears at
    // (776, 120) in the editor.
    advancedPanel.setBounds (744, 72, 128, 336);
    mixingButton.setBounds (16, 8, 96, 32);
    lpfKnob.setBounds (32, 48, 64, 64);
    transientKnob.setBounds (32, 136, 64, 64);
    hpfKnob.setBounds (32, 224, 64, 64);

    // Each caption 2 px below its knob.
    for (auto [label, knob] : { std::pair<juce::Label*, juce::Component*> { &lpfLabel, &lpfKnob },
                                std::pair<juce::Label*, juce::Component*> { &tdLabel, &transientKnob },
                                std::pair<juce::Label*, juce::Component*> { &hpfLabel, &hpfKnob } })
        label->setBounds (knob->getX(), knob->getY() + 66, 64, 16);

    versionLabel.setBounds (8, 312, 112, 16);
}

void TORBAPAudioProcessorEditor::layoutTuningPanel()
{
    // The panel reaches 12 px below the editor, which clips it.
    tuningPanel.setBounds (216, 144 - 60, 448, 344);
    const int panelWidth = tuningPanel.getWidth();

    // Sized for nine buttons with 8 px gaps and 16 px margins (96 = 2 × 16 + 8 × 8): (448 − 96) /
    // 9 = 39 px, so button k starts at 16 + 47k and the ninth ends at 431.
    const int pageButtonWidth = (panelWidth - 96) / 9;
    for (size_t k = 0; k < pageButtons.size(); ++k)
        pageButtons[k]->setBounds (16 + static_cast<int> (k) * (pageButtonWidth + 8), 10, pageButtonWidth, 28);

    // Centred: (448 − 128) / 2 = 160. The snarePlus toggle below is centred the same way at (448 −
    // 120) / 2 = 164, all four on the row at y 46.
    resetBodyButton.setBounds ((panelWidth - 128) / 2, 46, 128, 28);
    newToggle.setBounds (16, 46, 128, 28);
    resetNewButton.setBounds (panelWidth - 144, 46, 128, 28);
    snarePlusToggle.setBounds ((panelWidth - 120) / 2, 46, 120, 28);

    bodyNoteLabel.setBounds (16, 230, panelWidth - 32, 100);

    // The NEW-engine knobs: 4 + 3 on page P7 (the second row moved by half a column), and
    // knobs 7 to 10 on page P8 in the places of knobs 0 to 3.
    const int columnWidth = (panelWidth - 32) / 4;
    const int half = columnWidth / 2;
    // With a 448 px panel a column is 104 px wide, half is 52, and the 64 px knob is inset 20 px
    // to centre it in its column.
    const int inset = (columnWidth - 64) / 2;
    for (int i = 0; i < numMixingValues; ++i)
    {
        const int row = i < 7 ? i / 4 : 0;
        const int column = i < 7 ? i % 4 : i - 7;
        // Knob 5 gives row 1, column 1, x0 = 16 + 104 + 52 = 172 and a knob at (192, 170); knob 8
        // gives row 0, column 1 and a knob at (140, 80), the place of knob 1.
        const int x0 = 16 + column * columnWidth + (row == 1 ? half : 0);

        mixingKnobs[(size_t) i].setBounds (x0 + inset, 80 + 90 * row, 64, 64);
        // The caption spans the whole column and starts 1 px below the knob, whose bottom is at
        // 144 + 90 × row.
        mixingKnobLabels[(size_t) i].setBounds (x0, 145 + 90 * row, columnWidth, 20);
    }

    engineReadoutLabel.setBounds (16, 260, panelWidth - 32, 22);
    newNoteLabel.setBounds (16, 285, panelWidth - 32, 52);

    // Gives a tuning knob its bounds and puts a 16 px caption, as wide as the knob, 2 px below it.
    const auto placeWithCaption = [this] (TuningValue value, juce::Rectangle<int> knobBounds)
    {
        tuningKnob (value).setBounds (knobBounds);
        tuningCaption (value).setBounds (knobBounds.getX(), knobBounds.getBottom() + 2, knobBounds.getWidth(), 16);
    };

    for (const auto& cell : gridCells)
    {
        placeWithCaption (cell.value, { 16 + 80 * cell.column, 48 + 104 * cell.row, 64, 64 });

        // Placed once, together with the shellDb cell, at x 96: 16 px right of that knob's right
        // edge at 80.
        if (cell.value == TuningValue::shellDb)
            shellToggle.setBounds (96, 66, 112, 28);
    }

    const auto& strTrimCaption = tuningCaption (TuningValue::strTrimPct);
    // The strTrimPct knob is at column 4, row 1 (336, 152); its caption ends at 234, so this
    // button spans y 236 to 260, and the graphSpeedMs knob starts 4 px lower at 264.
    graphButton.setBounds (tuningKnob (TuningValue::strTrimPct).getX(), strTrimCaption.getBottom() + 2, 64, 24);
    const auto& hfExpCaption = tuningCaption (TuningValue::hfExpPct);
    // hfExpPct sits at column 1, row 1, so this button goes to (96, 236).
    debMixButton.setBounds (tuningKnob (TuningValue::hfExpPct).getX(), hfExpCaption.getBottom() + 2, 64, 24);
    placeWithCaption (TuningValue::graphSpeedMs, { graphButton.getX(), graphButton.getBottom() + 4, 64, 64 });

    // The learn page: its buttons, INFLUENCE, and the read-outs beside it.
    learnStartButton.setBounds (16, 54, 82, 28);
    // Each learn button starts 10 px after the previous one's right edge: 16–98, 108–190, 200–316.
    learnClearButton.setBounds (learnStartButton.getRight() + 10, 54, 82, 28);
    learnToggle.setBounds (learnClearButton.getRight() + 10, 54, 116, 28);

    placeWithCaption (TuningValue::influencePct, { 16, 96, 64, 64 });

    // The read-outs start 22 px right of the influence knob (80 + 22 = 102); their width leaves 10
    // px before the progress box at panelWidth − 80, so 448 − 80 − 102 − 10 = 256, with 100 px as
    // the floor for narrow panels.
    const int readoutX = tuningKnob (TuningValue::influencePct).getRight() + 22;
    const int readoutWidth = juce::jmax (100, panelWidth - 80 - readoutX - 10);
    learnStateLabel.setBounds (readoutX, 98, readoutWidth, 20);
    learnModeLabel.setBounds (readoutX, learnStateLabel.getBottom() + 8, readoutWidth, 20);
    learnHitsLabel.setBounds (readoutX, learnModeLabel.getBottom() + 8, readoutWidth, 20);
    learnConfidenceLabel.setBounds (readoutX, learnHitsLabel.getBottom() + 8, readoutWidth, 20);
    // The progress box lines up with the second read-out and ends 16 px inside the panel's right
    // edge (368 + 64 = 432).
    learnProgress.setBounds (panelWidth - 80, learnModeLabel.getY(), 64, 32);

    // Captions 1 px below the drum knobs; the second row 98 px below the first.
    const auto placeDrumPage = [this] (const auto& page)
    {
        for (size_t i = 0; i < page.size(); ++i)
        {
            // Item i goes to row i / 6 and column i % 6: the seventh snare knob (i = 6) lands at
            // (16, 146), the eighth at (86, 146).
            const int row = static_cast<int> (i) / 6;
            const int x = 16 + 70 * (static_cast<int> (i) % 6);
            const int y = row == 0 ? 48 : 24 + 122;

            tuningKnob (page[i]).setBounds (x, y, 58, 58);
            tuningCaption (page[i]).setBounds (x, y + 59, 58, 16);
        }
    };

    // All three drum pages use the same positions.
    placeDrumPage (kickPage);
    placeDrumPage (snarePage);
    placeDrumPage (tomPage);
}
