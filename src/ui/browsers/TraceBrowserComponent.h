#pragma once

#include "ui/browsers/table/TableBrowser.h"

/** The table of the user's traces: of all three types, or of the one type that a module asks for. */
class TraceBrowserComponent final : public TableBrowser
{
public:
    explicit TraceBrowserComponent (const BrowserContext&);
    ~TraceBrowserComponent() override;

    TraceTypeMode getTraceTypeMode() const { return traceTypeMode; }
    void setTraceTypeMode (TraceTypeMode mode);

    /** Which compressor gets a compressor trace that is loaded from here. */
    void setLoadIntoSecondCompressor (bool second) { loadIntoSecondCompressor = second; }

    /** Keeps the mode. */
    void selectTrace (const std::string& folder, const std::string& name, bool resetFirst)
    {
        selectPreset (folder, name, resetFirst);
    }

    /** Also goes back to listing every trace. */
    void prepareForShow() override;

private:
    std::vector<BrowserRow> collectRows() const override;
    bool isListed (const BrowserItem&) const override;
    void loadItem (const BrowserItem&) override;
    void showRowMenu (const BrowserItem&) override;
    void close() override;

    TraceTypeMode traceTypeMode = TraceTypeMode::all;
    bool loadIntoSecondCompressor = false;
};
